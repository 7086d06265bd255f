#include "platform/screen_buffer.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(ScreenBuffer, WritesWrapAndTheBottomRowScrolls) {
  ScreenBuffer s(3, 4);
  s.write("abcdef");  // wraps after the fourth column
  EXPECT_EQ(s.rowText(1), "abcd");
  EXPECT_EQ(s.rowText(2), "ef  ");
  s.moveCursor(3, 1);
  s.write("wxyz");  // fills the bottom row exactly: no scroll yet
  EXPECT_EQ(s.rowText(1), "abcd");
  s.newLine();  // ending that line scrolls once
  EXPECT_EQ(s.rowText(1), "ef  ");
  EXPECT_EQ(s.rowText(2), "wxyz");
  EXPECT_EQ(s.cursorRow(), 3);
  EXPECT_EQ(s.cursorCol(), 1);
}

TEST(ScreenBuffer, CellsKeepTheColoursTheyWereWrittenIn) {
  ScreenBuffer s(2, 4);
  s.setColours(1, 7);
  s.write("A");
  s.setColours(14, 1);
  s.write("B");
  EXPECT_EQ(s.at(1, 1), (Cell{'A', 1, 7}));
  EXPECT_EQ(s.at(1, 2), (Cell{'B', 14, 1}));
  s.clear();
  EXPECT_EQ(s.at(2, 4), (Cell{' ', 14, 1}));
}

}  // namespace
}  // namespace qm

#include "ui/menu_drawing.h"

#include <gtest/gtest.h>

#include "support/program_fixture.h"

namespace qm {
namespace {

using test::ProgramFixture;

// Message n of the menu gets a text of the given length.
void setLength(ProgramFixture& f, int n, size_t length) {
  f.p.messages.entries[n] = std::string(length, static_cast<char>('a' + n % 26));
}

TEST(DrawMenu, MainMenuGeometry) {
  ProgramFixture f;
  for (int n = 23; n <= 30; ++n) setLength(f, n, 20);
  setLength(f, 27, 30);   // the longest item sets the width: 44 columns from column 18
  setLength(f, 150, 40);  // the extra item is not measured: it reaches past the frame
  DrawMenu(f.p, 23, 30, 150);
  for (int r = 5; r <= 7; ++r) {
    EXPECT_NE(f.p.screen.at(r, 17).bg, f.p.setup.reverseColour) << r;
    EXPECT_EQ(f.p.screen.at(r, 18).bg, f.p.setup.reverseColour) << r;
    EXPECT_EQ(f.p.screen.at(r, 61).bg, f.p.setup.reverseColour) << r;
    EXPECT_NE(f.p.screen.at(r, 62).bg, f.p.setup.reverseColour) << r;
  }
  EXPECT_EQ(f.p.screen.rowText(6).substr(29, 20), f.p.message(23));  // centred: (44-20)/2 = 12
  EXPECT_EQ(f.p.screen.at(8, 18).ch, 0xC9);
  EXPECT_EQ(f.p.screen.at(8, 61).ch, 0xBB);
  EXPECT_EQ(f.p.screen.at(19, 18).ch, 0xC8);
  EXPECT_EQ(f.p.screen.at(19, 61).ch, 0xBC);
  EXPECT_EQ(f.p.screen.at(9, 18).ch, 0xBA);
  EXPECT_EQ(f.p.screen.at(9, 61).ch, 0xBA);
  EXPECT_EQ(f.row(9).substr(18), std::string(42, ' ') + "\xBA");  // the empty row below the top
  for (int i = 1; i <= 7; ++i)
    EXPECT_EQ(f.p.screen.rowText(9 + i).substr(21, 7 + f.p.message(23 + i).size()),
              "[ " + std::to_string(i) + " ]  " + f.p.message(23 + i));
  EXPECT_EQ(f.p.screen.rowText(17).substr(21, 47), "[ 8 ]  " + f.p.message(150));
  EXPECT_EQ(f.p.screen.at(10, 22).fg, f.p.setup.accentColour);
  EXPECT_EQ(f.p.screen.at(10, 28).fg, f.p.setup.accentColour);
  EXPECT_EQ(f.p.screen.at(10, 29).fg, f.p.setup.normalColour);
  EXPECT_EQ(f.p.screen.at(8, 30).fg, f.p.setup.highlightColour);
  EXPECT_EQ(f.row(18), std::string(17, ' ') + "\xBA" + std::string(42, ' ') + "\xBA");
  EXPECT_EQ(f.row(25), "M12");
}

TEST(DrawMenu, ExtraItemTenIsShownAsZeroAndTitleUsesTheNearestRule) {
  ProgramFixture f;
  for (int n = 85; n <= 94; ++n) setLength(f, n, 10);
  setLength(f, 85, 21);  // title longest: width 35, left nearest(22.5) = 22, title at nearest(29) = 29
  DrawMenu(f.p, 85, 94, 163);
  EXPECT_EQ(f.p.screen.at(5, 22).bg, f.p.setup.reverseColour);
  EXPECT_NE(f.p.screen.at(5, 21).bg, f.p.setup.reverseColour);
  EXPECT_EQ(f.p.screen.rowText(6).substr(28, 21), f.p.message(85));
  EXPECT_EQ(f.p.screen.rowText(19).substr(25, 9), "[ 0 ]  M1");
  EXPECT_EQ(f.p.screen.at(21, 22).ch, 0xC8);  // nine items, the extra one, one empty row
}

TEST(DrawMenu, WithoutExtraItemTheFrameEndsARowHigher) {
  ProgramFixture f;
  DrawMenu(f.p, 85, 94, 0);
  EXPECT_EQ(f.row(19).back(), '\xBA');
  EXPECT_NE(f.row(20).find('\xC8'), std::string::npos);
  EXPECT_EQ(f.row(21), "");
}

}  // namespace
}  // namespace qm

#include "platform/terminal_look.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

TEST(TerminalLook, PcColoursInTerminalOrder) {
  // black, blue, green, cyan, red, magenta, brown, white -> ANSI numbers
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) EXPECT_EQ(TerminalColourOf(pc), expected[pc]) << pc;
}

TEST(TerminalLook, BrightBlinkingAndMonochromeCells) {
  struct Case { int fg, bg, colours, normalBg; CellLook look; };
  const Case cases[] = {
      {14, 1, 256, 1, {11, 4, false, false}},          // yellow on blue
      {14, 1, 8, 1, {3, 4, true, false}},              // bright through bold on 8 colours
      {4 + 16, 0, 16, 0, {1, 0, false, true}},         // blinking red
      {7, 0, 0, 0, {7, 0, false, false, false, false}},
      {0, 7, 0, 0, {7, 0, false, false, true, false}},   // inverse bar
      {15, 0, 0, 0, {7, 0, true, false, false, false}},
      {0, 0, 0, 0, {7, 0, false, false, false, true}},   // invisible text
      // Normal text on a blue normal background is plain; a bar on another is reverse.
      {7, 1, 0, 1, {7, 0, false, false, false, false}},
      {15, 1, 0, 1, {7, 0, true, false, false, false}},
      {1, 7, 0, 1, {7, 0, false, false, true, false}},
      {7, 0, 0, 1, {7, 0, false, false, true, false}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LookOfCell(c.fg, c.bg, c.colours, c.normalBg), c.look) << c.fg << "/" << c.bg << " on " << c.normalBg;
}

TEST(TerminalLook, CursorShapes) {
  EXPECT_EQ(CursorStyleOf(6, 6), 3);    // colour display: thin line
  EXPECT_EQ(CursorStyleOf(12, 12), 3);  // monochrome display: thin line
  EXPECT_EQ(CursorStyleOf(0, 13), 1);   // at the end: the full block
}

}  // namespace
}  // namespace qm

/*
 * Draws a whole menu from a run of consecutive messages. The width is measured first, because the
 * title band, the frame and the items all hang on the same left edge. DrawBox paints only the
 * frame and ends in the normal colour; the items are then written inside it, and the prompt comes
 * last.
 */
#include "ui/menu_drawing.h"

#include <algorithm>
#include <string>

#include "config/textforms.h"
#include "ui/console.h"

namespace qm {
namespace {

constexpr char kTopLeft = '\xC9', kHorizontal = '\xCD', kTopRight = '\xBB', kVertical = '\xBA',
               kBottomLeft = '\xC8', kBottomRight = '\xBC';

int nearest(double x) { return static_cast<int>(NearestWhole(x)); }

void drawItem(Program& p, int row, int left, int number, int messageNumber) {
  SetCursor(p, row, left + 4, 1);
  SetColour(p, kAccent);
  Print(p, "[" + PrintForm(number) + "]  ");
  SetColour(p, kNormal);
  Print(p, p.message(messageNumber));
}

}  // namespace

void DrawMenu(Program& p, int first, int last, int extra) {
  const Layout& l = p.layout;
  size_t longest = 0;
  for (int n = first; n <= last; ++n) longest = std::max(longest, p.message(n).size());
  const int menuWidth = static_cast<int>(longest) + 14;
  // With a longest message of 26 characters the menu is 40 wide, so a centre column of 40 puts its
  // left edge at column 20.
  const int menuLeft = nearest(l.centreColumn - menuWidth / 2.0);

  SetColour(p, kInverse);
  for (int row = l.topRow; row <= l.topRow + 2; ++row) {
    SetCursor(p, row, menuLeft, 1);
    Print(p, std::string(static_cast<size_t>(menuWidth), ' '));
  }
  const double titleLength = static_cast<double>(p.message(first).size());
  SetCursor(p, l.topRow + 1, nearest(menuLeft + (menuWidth - titleLength) / 2), 1);
  Print(p, p.message(first));
  SetColour(p, kNormal);

  // DrawBox adds its two sides itself, hence the width less 2. The height is the number of items
  // plus an empty row above and below them: first 20 and last 24 give 4 items and 6 inside rows.
  DrawBox(p, l.topRow + 3, menuLeft, menuWidth - 2, last - first + 2 + (extra != 0 ? 1 : 0));
  for (int i = 1; i <= last - first; ++i) drawItem(p, l.topRow + 4 + i, menuLeft, i, first + i);
  if (extra != 0) {
    const int n = last - first + 1;
    // A menu key stands for a single digit, so a tenth item has to be offered as 0.
    drawItem(p, l.topRow + 4 + n, menuLeft, n == 10 ? 0 : n, extra);
  }
  SetCursor(p, l.bottomRow, 1, 0);
  Print(p, p.message(12));
}

void DrawBox(Program& p, int row, int column, int width, int height) {
  const std::string line(static_cast<size_t>(std::max(0, width)), kHorizontal);
  SetCursor(p, row, column, 1);
  SetColour(p, kHighlight);
  PrintLine(p, kTopLeft + line + kTopRight);
  for (int i = 1; i <= height; ++i) {
    SetCursor(p, row + i, column, 0);
    Print(p, std::string(1, kVertical));
    SetCursor(p, row + i, column + width + 1, 0);
    PrintLine(p, std::string(1, kVertical));
  }
  SetCursor(p, row + height + 1, column, 1);
  PrintLine(p, kBottomLeft + line + kBottomRight);
  SetColour(p, kNormal);
}

}  // namespace qm

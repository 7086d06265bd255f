#include "platform/terminal_look.h"

namespace qm {
namespace {

constexpr int kBlink = 16;
constexpr int kBlinkingBlock = 1, kBlinkingUnderline = 3;

}  // namespace

int TerminalColourOf(int pcColour) {
  // PC colours carry blue in bit 0 and red in bit 2; terminals the other way round.
  static const int kOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kOrder[pcColour & 7] + (pcColour & 8);
}

CellLook LookOfCell(int fg, int bg, int colours, int normalBg) {
  CellLook look;
  look.blink = (fg & kBlink) != 0;
  fg &= 15;
  bg &= 7;
  if (colours <= 0) {
    look.reverse = bg != (normalBg & 7);
    look.bold = fg >= 8;
    look.invisible = fg == bg;
    return look;
  }
  look.fg = TerminalColourOf(fg);
  look.bg = TerminalColourOf(bg);
  if (colours < 16 && look.fg >= 8) {
    look.fg -= 8;
    look.bold = true;
  }
  return look;
}

int CursorStyleOf(int first, int last) {
  return last - first >= 2 ? kBlinkingBlock : kBlinkingUnderline;
}

}  // namespace qm

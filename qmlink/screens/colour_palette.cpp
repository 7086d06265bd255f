#include <string>

#include "config/textforms.h"
#include "screens/colour_setup.h"
#include "ui/console.h"
#include "ui/menu_drawing.h"
#include "ui/title_band.h"

namespace qm {
namespace {

constexpr int kWhite = 7, kBrightWhite = 15, kBlack = 0;

// Text in one colour of the palette on the background in use.
void paletteColour(Program& p, int foreground) {
  p.screen.setColours(foreground & 31, p.setup.backgroundColour & 7);
  p.screen.setBorder(p.setup.backgroundColour);
}

// "[ 1 ]  ": the list number in the screen number form between brackets.
std::string listNumber(int n) { return "[" + PrintForm(n) + "]  "; }
// The right column's first number gets one more blank so 9 lines up with 10.
std::string rightListNumber(int n) { return (n == 9 ? "[ " : "[") + PrintForm(n) + "]  "; }

// The shade a monochrome display shows for a list number.
int shadeMessage(int listNumber) {
  if (listNumber <= 2 || listNumber == 9) return 201;
  return listNumber <= 8 ? 217 : 218;
}

void colourRows(Program& p, int rightColumn) {
  const int background = p.setup.backgroundColour;
  for (int i = 1; i <= 8; ++i) {
    SetColour(p, kNormal);
    SetCursor(p, 7 + i, 10, 1);
    Print(p, listNumber(i));
    int colour = i - 1;
    // The background's own name would be invisible: white for black, else black.
    if (colour == background) colour = i == 1 ? kWhite : kBlack;
    paletteColour(p, colour);
    Print(p, p.message(200 + i));
    SetCursor(p, 0, rightColumn, 1);
    SetColour(p, kNormal);
    Print(p, rightListNumber(8 + i));
    paletteColour(p, 7 + i);
    Print(p, p.message(208 + i));
  }
}

void shadeRows(Program& p, int rightColumn) {
  for (int i = 1; i <= 8; ++i) {
    SetCursor(p, p.layout.topRow + 2 + i, 10, 1);
    paletteColour(p, kWhite);
    Print(p, listNumber(i) + p.message(shadeMessage(i)));
    SetCursor(p, 0, rightColumn, 1);
    Print(p, rightListNumber(8 + i));
    paletteColour(p, kBrightWhite);
    Print(p, p.message(shadeMessage(8 + i)));
    paletteColour(p, kWhite);
  }
}

// The colours in use as list numbers, in the rows where they are asked.
void currentColours(Program& p) {
  const ProgramSetup& s = p.setup;
  const int lower = p.layout.lowerRow;
  SetColour(p, kNormal);
  SetCursor(p, lower - 2, 10, 1);
  Print(p, p.message(192) + " = " + PrintForm(s.normalColour + 1));
  SetCursor(p, lower - 1, 10, 1);
  Print(p, p.message(193) + " = " + PrintForm(s.backgroundColour + 1));
  SetColour(p, kBlinkAccent);
  SetCursor(p, lower, 10, 1);
  Print(p, p.message(103) + p.message(194) + " = " + PrintForm(s.accentColour + 1));
  SetColour(p, kBlinkHighlight);
  SetCursor(p, lower + 1, 10, 1);
  Print(p, p.message(104) + p.message(194) + " = " + PrintForm(s.highlightColour + 1));
  SetColour(p, kNormal);
}

}  // namespace

void ColourPalette(Program& p) {
  ClearScreen(p);
  ShowTitle(p);
  DrawBox(p, 7, 5, 71, 8);
  const int rightColumn = static_cast<int>(NearestWhole(p.layout.lastColumn / 1.75));
  if (isTrue(p.setup.colourDisplay))
    colourRows(p, rightColumn);
  else
    shadeRows(p, rightColumn);
  currentColours(p);
}

}  // namespace qm

#pragma once
// How a cell's PC colours and the cursor shape look on a terminal: pure rules
// the console backend applies, kept apart so they can be checked without one.
namespace qm {

// Terminal colour numbers (the curses/ANSI order: black, red, green, yellow,
// blue, magenta, cyan, white) of PC colours 0-15 (black, blue, green, cyan,
// red, magenta, brown, white, then their bright forms).
int TerminalColourOf(int pcColour);

struct CellLook {
  int fg = 7, bg = 0;      // terminal colour numbers
  bool bold = false;       // bright foreground on a terminal with only 8 colours
  bool blink = false;
  bool reverse = false;    // monochrome: a background other than the normal one
  bool invisible = false;  // monochrome: foreground and background alike
  bool operator==(const CellLook&) const = default;
};

// `colours` is the number of colours the terminal has (0 for a monochrome one).
// `normalBg` is the background of normal text: on a monochrome terminal only
// cells on another background (bars, bands, fields) are shown in reverse.
CellLook LookOfCell(int fg, int bg, int colours, int normalBg);

// The DECSCUSR style for a cursor from scan line `first` to `last`: a thin
// line (the program's usual cursor) is a blinking underline, anything
// taller a blinking block.
int CursorStyleOf(int first, int last);

}  // namespace qm

#pragma once
// The pieces of the colour setup: the palette screen, and the entry of one
// list number on the bottom rows, which the quantity names screen uses too.
#include <optional>

#include "program.h"

namespace qm {

// The palette of the display kind (colours, or the shades of a monochrome
// display) with the colours in use, after a clear screen and the title band.
void ColourPalette(Program& p);

// The entry prompt on the bottom row (or rows, for a long prompt).
void ShowEntryPrompt(Program& p);

// One list number from 1 to `highest` typed at (row, column) in a field for
// a whole number of at most two characters: its value minus 1, or nothing
// for an empty entry. A number out of range beeps and
// the prompt and field are offered again.
std::optional<int> ListNumberEntry(Program& p, int highest, int row, int column);
// The same for a colour: an empty entry keeps `current`.
inline int ColourNumberEntry(Program& p, int current, int highest, int row, int column) {
  return ListNumberEntry(p, highest, row, column).value_or(current);
}

// A text colour equal to the background moves on to the next colour.
inline void SkipBackground(int& value, int background) {
  if (value == background) ++value;
}

}  // namespace qm

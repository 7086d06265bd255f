#pragma once
// The look shared by every menu: a title band in the inverse colours, a
// double-line frame with the numbered items, and the prompt on the bottom row.
#include "program.h"

namespace qm {

// Message `first` is the title, `first`+1 to `last` the items 1, 2, ...;
// a non-zero `extra` is one more item (its number 10 shown as 0).
void DrawMenu(Program& p, int first, int last, int extra);
// A frame whose top line is at `row`, left edge at `column`, with `width`
// characters and `height` rows inside.
void DrawBox(Program& p, int row, int column, int width, int height);

}  // namespace qm

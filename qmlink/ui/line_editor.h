#pragma once
// Reads one typed line at the cursor, echoing it in the current colours:
// printable keys are added at the end, Backspace and cursor-left take the last
// one back, Esc takes back everything, Enter ends the line.
//
// `standing` is the width of a value already shown at the cursor (the one in
// use, which Enter keeps): the first key that changes the line blanks it, so
// that a shorter typed value never shows the rest of it.
//
// `list` is a file list on screen: the moving keys highlight one of its
// names (ListHighlight), and Enter then returns that name's answer and sets
// list->picked (else it is cleared). A moving key takes back what was typed;
// any other key takes the highlight away and works as it always does. While a
// typed line stands and no name is highlighted, cursor-left keeps its part of
// taking back the last character. Without a list, or before the first moving
// key, the line is read as it always is.
#include <string>

#include "program.h"
#include "ui/list_highlight.h"

namespace qm {

std::string ReadTypedLine(Program& p, int standing = 0, ListView* list = nullptr);

}  // namespace qm

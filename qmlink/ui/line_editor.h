#pragma once
// Reads one typed line at the cursor, echoing it in the current colours:
// printable keys are added at the end, Backspace and cursor-left take the last
// one back, Esc takes back everything, Enter ends the line.
//
// `standing` is the width of a value already shown at the cursor (the one in
// use, which Enter keeps): the first key that changes the line blanks it, so
// that a shorter typed value never shows the rest of it.
#include <string>

#include "program.h"

namespace qm {

std::string ReadTypedLine(Program& p, int standing = 0);

}  // namespace qm

#pragma once
// Reads one typed line at the cursor, echoing it in the current colours:
// printable keys are added at the end, Backspace and cursor-left take the last
// one back, Esc takes back everything, Enter ends the line.
#include <string>

#include "program.h"

namespace qm {

std::string ReadTypedLine(Program& p);

}  // namespace qm

#pragma once
#include "program.h"

namespace qm {

// A whole run of qmlink: start-up, then the menus until the operator ends the
// program. Returns when the program has ended.
void RunProgram(Program& p);

}  // namespace qm

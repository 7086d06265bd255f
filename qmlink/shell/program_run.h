#pragma once
#include "program.h"

namespace qm {

// A whole run of qmlink: start-up, then the menus until the operator ends the
// program. Returns the run's exit status when the program has ended.
int RunProgram(Program& p);

}  // namespace qm

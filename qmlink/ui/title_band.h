#pragma once
// The title band on rows 1 to 5: the program's name, version and maker, in
// the inverse colours; shown at start-up and on the setup screens.
#include "program.h"

namespace qm {

void ShowTitle(Program& p);

}  // namespace qm

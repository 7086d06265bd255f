#pragma once
// The offset screen of the output actions menu: an offset in display units
// added to every reading of the data set in memory.
#include "program.h"

namespace qm {

void OffsetScreen(Program& p);

}  // namespace qm

#pragma once
// The report geometry of the screen; the printer's and the arithmetic both
// share are the printing layer's.
#include "printing/report_geometry.h"

namespace qm {

struct Program;

// Screen output: the screen's width without margin, titles on its centre
// column, the screen's chart characters.
void ScreenGeometry(Program& p);

}  // namespace qm

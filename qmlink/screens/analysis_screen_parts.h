#pragma once
// What the analysis screens share: their titles (bracketed as the reports'
// are) and the notice while an analysis computes.
#include <string>

#include "program.h"
#include "reports/report_engine.h"
#include "ui/console.h"

namespace qm {

// The screen's title, at the top row.
inline void ScreenTitle(Program& p, int messageNumber) {
  SetCursor(p, p.layout.topRow, 1, 0);
  PrintTitle(p, Bracketed(p.message(messageNumber)), false);
}

// Message 98 on the prompt row while the analysis computes.
inline void ComputingNotice(Program& p) {
  ClearPromptLines(p, p.layout.promptRow);
  PrintLine(p, std::string(35, ' ') + p.message(98));
}

}  // namespace qm

#pragma once
// The summary reports' shared lines (printing/summary_lines.h) on the program's output.
#include <string_view>

#include "printing/summary_lines.h"

namespace qm {

struct Program;

void AverageLine(Program& p, double resultValue);
void SkippedShareLine(Program& p, std::string_view skippedPercentText);
void SpanEndNote(Program& p);

}  // namespace qm

#pragma once
// The lines the summary reports share: the average, the share of readings
// left out of it, and the note on a window cut at the last reading.
#include <string_view>

#include "printing/report_run.h"

namespace qm {

// Message 169 and the average in the picture "##" + readingFormat, followed
// without a blank by the unit and, for PPM, PPB and %, a blank and the
// measured quantity's name.
void AverageLine(const ReportRun& run, double resultValue);
// Message 113 and the percentage text followed by "%".
void SkippedShareLine(const ReportRun& run, std::string_view skippedPercentText);
// A blank line, then messages 155 and 156 on lines of their own.
void SpanEndNote(const ReportRun& run);

}  // namespace qm

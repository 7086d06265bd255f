#pragma once
// The configuration report: who and what the data set is, one page of 19
// label lines under the title and the heading line.
#include "printing/report_run.h"

namespace qm {

void ConfigurationReport(const ReportRun& run);

}  // namespace qm

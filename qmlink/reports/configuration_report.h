#pragma once
// The configuration report (printing/configuration_report.h) on the program's output.
#include "printing/configuration_report.h"

namespace qm {

struct Program;

void ConfigurationReport(Program& p);

}  // namespace qm

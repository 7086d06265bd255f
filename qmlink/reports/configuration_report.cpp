/*
 * Passes the program's records and console to the overload taking a ReportRun.
 */
#include "reports/configuration_report.h"

#include "reports/console_report_screen.h"

namespace qm {

void ConfigurationReport(Program& p) {
  ConsoleReportScreen screen(p);
  ConfigurationReport(ReportRunOf(p, screen));
}

}  // namespace qm

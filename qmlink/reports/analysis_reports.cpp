#include "reports/analysis_reports.h"

#include "reports/console_report_screen.h"

namespace qm {
namespace {

// The report written with the program's records and the console beside it.
void OnConsole(Program& p, void (*report)(const ReportRun&)) {
  ConsoleReportScreen screen(p);
  report(ReportRunOf(p, screen));
}

}  // namespace

void PrintTable(Program& p) { OnConsole(p, PrintTable); }
void TableHeading(Program& p) { OnConsole(p, TableHeading); }
void PrintChart(Program& p) { OnConsole(p, PrintChart); }
void PrintTimeWeightedAverage(Program& p) { OnConsole(p, PrintTimeWeightedAverage); }
void PrintWindowExtremes(Program& p) { OnConsole(p, PrintWindowExtremes); }
void PrintWholeDataSetAverage(Program& p) { OnConsole(p, PrintWholeDataSetAverage); }

}  // namespace qm

/*
 * Each function builds a report run from the program and a local ConsoleReportScreen, then passes
 * it to the overload of the same name taking a run.
 */
#include "reports/summary_lines.h"

#include "reports/console_report_screen.h"

namespace qm {

void AverageLine(Program& p, double resultValue) {
  ConsoleReportScreen screen(p);
  AverageLine(ReportRunOf(p, screen), resultValue);
}

void SkippedShareLine(Program& p, std::string_view skippedPercentText) {
  ConsoleReportScreen screen(p);
  SkippedShareLine(ReportRunOf(p, screen), skippedPercentText);
}

void SpanEndNote(Program& p) {
  ConsoleReportScreen screen(p);
  SpanEndNote(ReportRunOf(p, screen));
}

}  // namespace qm

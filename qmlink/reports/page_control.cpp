// Page control for qmlink: the printing layer's, with the console's pause.
#include "reports/console_report_screen.h"
#include "reports/report_engine.h"

namespace qm {

void ReservePageLines(Program& p, int blockLines, int followingLines) {
  ConsoleReportScreen screen(p);
  ReservePageLines(ReportRunOf(p, screen), blockLines, followingLines);
}

void ReserveSpanPage(Program& p, int headingLines, int groupsPerLine) {
  ConsoleReportScreen screen(p);
  ReserveSpanPage(ReportRunOf(p, screen), headingLines, groupsPerLine);
}

void PageEject(Program& p) { PageEject(p.report); }

}  // namespace qm

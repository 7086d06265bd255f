// The table and the chart: a period and a span, then the report over them.
#include "screens/analysis_screens.h"

#include <algorithm>
#include <string>

#include "config/textforms.h"
#include "screens/analysis_screen_parts.h"
#include "screens/time_entry.h"
#include "printing/analysis_runs.h"
#include "reports/console_report_screen.h"

namespace qm {

void TableReport(Program& p) {
  ScreenTitle(p, 87);
  SetCursor(p, p.layout.promptRow, 1, 1);
  AskPeriod(p, true);
  if (p.range.overallAverageDone) {
    // Cleared before the average runs, so the answer counts once and cannot carry over to a later
    // table. The average needs no time window, hence the early return.
    p.range.overallAverageDone = false;
    WholeDataSetAverage(p);
    return;
  }
  ScreenTitle(p, 87);
  AskTimeWindow(p);
  ConsoleReportScreen screen(p);
  ReportRun run = ReportRunOf(p, screen);
  RunTable(run);
}

void ChartReport(Program& p) {
  ScreenTitle(p, 118);
  SetCursor(p, p.layout.promptRow, 1, 1);
  AskPeriod(p, false);
  ScreenTitle(p, 118);
  AskTimeWindow(p);

  ClearScreen(p);
  ScreenTitle(p, 118);
  const std::string& points = p.message(238);
  const std::string& bars = p.message(239);
  SetCursor(p, p.layout.middleRow, 10, 0);
  SetColour(p, kInverse);
  Print(p, bars.substr(0, 1));
  SetColour(p, kNormal);
  // The rest of the name follows its inverse first letter, the key to press: "Bars" gives "B",
  // then "ars". The min keeps substr from throwing on an empty message.
  Print(p, bars.substr(std::min<std::size_t>(1, bars.size()), 20) + "   " + p.message(110) + "   ");
  SetColour(p, kInverse);
  Print(p, points.substr(0, 1));
  SetColour(p, kNormal);
  Print(p, points.substr(std::min<std::size_t>(1, points.size()), 20));
  ChartKind kind = ChartKind::Bars;
  for (;;) {
    const std::string key = UpperCase(WaitKey(p));
    // Both sides are upper-cased, so "b" and "B" choose alike. Points are tested first and win if
    // both names share a first letter. Only a match leaves the loop; another key beeps and waits
    // again.
    if (!points.empty() && key == UpperCase(points.substr(0, 1))) {
      kind = ChartKind::Points;
      break;
    }
    if (!bars.empty() && key == UpperCase(bars.substr(0, 1))) {
      kind = ChartKind::Bars;
      break;
    }
    Beep(p);
  }
  ConsoleReportScreen screen(p);
  ReportRun run = ReportRunOf(p, screen);
  RunChart(run, kind);
}

}  // namespace qm

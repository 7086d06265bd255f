// Report titles and line forms for qmlink, and the title on the screen alone.
#include <cstddef>
#include <string>

#include "reports/console_report_screen.h"
#include "reports/report_engine.h"
#include "ui/console.h"

namespace qm {

void ShowPrintingNotice(Program& p) { ConsoleReportScreen(p).printingNotice(); }

// With toOutput the title goes through the report run like the other report lines; without it, the
// title is written straight to the console, centred by leading blanks.
void PrintTitle(Program& p, std::string_view text, bool toOutput) {
  ConsoleReportScreen screen(p);
  if (toOutput) {
    PrintTitle(ReportRunOf(p, screen), text);
    return;
  }
  const int blanks = CentredColumn(p, text);
  // A count of zero or less prints no blanks; a negative one cast to size_t would ask for a huge
  // string.
  if (blanks > 0) Print(p, std::string(static_cast<std::size_t>(blanks), ' '));
  screen.colour(ReportColour::Title);
  PrintLine(p, text);
  screen.colour(ReportColour::Normal);
}

void HeadingLine(Program& p, std::string_view durationHeading) {
  ConsoleReportScreen screen(p);
  // The ReportRun argument selects the other overload, so this does not call itself.
  HeadingLine(ReportRunOf(p, screen), durationHeading);
}

void LabelLine(Program& p, std::string_view label, std::string_view value, Filler filler) {
  ConsoleReportScreen screen(p);
  LabelLine(ReportRunOf(p, screen), label, value, filler);
}

void BlankLine(Program& p) {
  ConsoleReportScreen screen(p);
  BlankLine(ReportRunOf(p, screen));
}

void TextLine(Program& p, std::string_view text) {
  ConsoleReportScreen screen(p);
  TextLine(ReportRunOf(p, screen), text);
}

}  // namespace qm

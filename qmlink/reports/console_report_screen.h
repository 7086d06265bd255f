#pragma once
// The screen end of a report in qmlink: the console's clearing, colours,
// printing notice and full-screen pause, and the report run of the program.
#include "printing/report_run.h"
#include "program.h"

namespace qm {

class ConsoleReportScreen : public ReportScreen {
 public:
  explicit ConsoleReportScreen(Program& p) : p_(p) {}
  void clear() override;
  void colour(ReportColour colour) override;
  // Message 232 centred on the screen's middle row.
  void printingNotice() override;
  // The cursor on the row above the last one.
  bool full() const override;
  // Messages 5 and 172 on the bottom row and a key; the key whose upper-case
  // form is message 171 stops the output. The screen is cleared for the next page.
  bool pauseAskingStop() override;
  void noteLine(std::string_view text) override;

 private:
  Program& p_;
};

// A report run over the program's records, with `screen` beside it.
ReportRun ReportRunOf(Program& p, ReportScreen& screen);

}  // namespace qm

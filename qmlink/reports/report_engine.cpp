// The two ends of the output channel as qmlink opens them, and its printer codes.
#include "reports/report_engine.h"

#include <cstdio>

namespace qm {

void OpenScreenOutput(Program& p) { OutputChannel(p.report.channel).openScreen(p.screen, p.setup.screenWidth); }

void OpenPrinterOutput(Program& p) {
  // What an earlier channel still holds goes out before its port is closed.
  OutputChannel(p.report.channel).close();
  if (p.os.printer.isOpen()) p.os.printer.close();
  // One reading of the clock, so that the date and the time belong to the same second.
  const CivilTime now = p.clock.now();
  char date[16], time[16];
  std::snprintf(date, sizeof date, "%02d-%02d-%04d", now.month, now.day, now.year);
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", now.hour, now.minute, now.second);
  p.os.printer.open(p.setup.printerPort, PrintRun{p.data.dataSetName, date, time});
  // A printer's paper stays where the last run left it; a run that makes a
  // document of its own starts at the top of its first page.
  if (p.os.printer.runBeginsNewPaper()) p.report.pageLinesUsed = 0;
  OutputChannel(p.report.channel).openPrinter(p.os.printer, p.report.deviceLineWidth);
}

void SendPrinterCode(Program& p, std::string_view code) { SendPrinterCode(p.report, code); }

}  // namespace qm

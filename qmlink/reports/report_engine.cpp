// The two ends of the output channel and the printer's code strings.
#include "reports/report_engine.h"

#include "config/setup_files.h"

namespace qm {

void OpenScreenOutput(Program& p) { p.report.channel.openScreen(p.screen, p.setup.screenWidth); }

void OpenPrinterOutput(Program& p) {
  // What an earlier channel still holds goes out before its port is closed.
  p.report.channel.close();
  if (p.os.printer.isOpen()) p.os.printer.close();
  p.os.printer.open(p.setup.printerPort);
  p.report.channel.openPrinter(p.os.printer, p.report.deviceLineWidth);
}

void SendPrinterCode(Program& p, std::string_view code) {
  if (!p.report.printerOutput || code.empty()) return;
  p.report.channel.code(PrinterCodeBytes(code));
}

}  // namespace qm

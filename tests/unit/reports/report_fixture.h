#pragma once
// A program with its output set up on the screen or on the printer, and the
// printed lines read back from the fake printer.
#include <string>
#include <vector>

#include "reports/report_engine.h"
#include "support/program_fixture.h"

namespace qm::test {

struct ReportFixture : ProgramFixture {
  void screenOutput() {
    p.report.printerOutput = false;
    OpenScreenOutput(p);
    ScreenGeometry(p);
  }
  // A printer of 80 characters at 10 per inch with a margin of 5; condensed
  // print gives 115 characters after a margin of 8.
  void printerOutput(bool condensed = false) {
    p.printerSetup.printerLineWidth = 80;
    p.printerSetup.printerLeftMargin = 5;
    p.setup.printerPort = "LPT2:";
    p.report.printerOutput = true;
    PrinterGeometry(p.report, p.printerSetup, condensed);
    OpenPrinterOutput(p);
  }
  // The printed lines, each without its CR LF; what follows the last line
  // end is the last element.
  std::vector<std::string> printedLines() {
    OutputChannel(p.report.channel).flush();
    std::vector<std::string> lines;
    const std::string& bytes = os.printer.bytes;
    size_t start = 0;
    for (size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2)
      lines.push_back(bytes.substr(start, end - start));
    lines.push_back(bytes.substr(start));
    return lines;
  }
};

}  // namespace qm::test

// Page control: form feeds on the printer, the pause of a full screen.
#include "config/textforms.h"
#include "reports/report_engine.h"
#include "ui/console.h"

namespace qm {
namespace {

void ReservePrinterLines(ReportState& r, int pageLines, int blockLines, int followingLines) {
  r.screenPaused = false;
  // A page at most half used takes the block across its end: the next block
  // then starts the new page. The half is exact (32.5 of 65 lines).
  if (blockLines + r.pageLinesUsed + followingLines > pageLines &&
      r.pageLinesUsed > pageLines / 2.0) {
    r.channel.control('\f');
    r.pageEjected = true;
    r.pageLinesUsed = blockLines;
  } else {
    r.pageEjected = false;
    r.pageLinesUsed += blockLines;
  }
}

void PauseFullScreen(Program& p) {
  ReportState& r = p.report;
  r.pageEjected = false;
  r.screenPaused = p.screen.cursorRow() + 1 == p.layout.bottomRow;
  if (!r.screenPaused) return;
  ClearPromptLines(p, p.layout.bottomRow);
  Print(p, p.message(5));
  Print(p, p.message(172));
  WaitKey(p);
  ClearScreen(p);
  if (UpperCase(p.console.lastKey) == p.message(171)) r.outputAborted = true;
}

}  // namespace

void ReservePageLines(Program& p, int blockLines, int followingLines) {
  if (p.report.printerOutput) {
    ReservePrinterLines(p.report, p.printerSetup.printerPageLines, blockLines, followingLines);
  } else {
    PauseFullScreen(p);
  }
}

void PageEject(Program& p) {
  p.report.channel.control('\f');
  p.report.pageLinesUsed = 0;
}

}  // namespace qm

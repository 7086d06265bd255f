// Page control: form feeds on the printer, the pause of a full screen.
#include <algorithm>
#include <cmath>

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
    OutputChannel(r.channel).control('\f');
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
  const std::string key = WaitKey(p);
  ClearScreen(p);
  if (UpperCase(key) == p.message(171)) r.outputAborted = true;
}

}  // namespace

void ReservePageLines(Program& p, int blockLines, int followingLines) {
  if (p.report.printerOutput) {
    ReservePrinterLines(p.report, p.printerSetup.printerPageLines, blockLines, followingLines);
  } else {
    PauseFullScreen(p);
  }
}

void ReserveSpanPage(Program& p, int headingLines, int groupsPerLine) {
  if (!p.report.printerOutput) return;
  const RangeSelection& range = p.range;
  const double period = NearestWhole(range.period) < 1 ? 1.0 : range.period;
  const double lastIndex = std::min(range.windowEnd - 1, static_cast<double>(p.data.lastReadingIndex));
  const double lines = std::ceil((lastIndex - range.windowStart) / period / groupsPerLine);
  ReservePageLines(p, 0, headingLines + static_cast<int>(std::clamp(lines, 0.0, 65535.0)));
}

void PageEject(Program& p) {
  OutputChannel(p.report.channel).control('\f');
  p.report.pageLinesUsed = 0;
}

}  // namespace qm

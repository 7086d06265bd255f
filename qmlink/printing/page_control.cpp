// Page control: the printer's page arithmetic, and the screen's pause asked of its ReportScreen.
#include "printing/page_control.h"

#include <algorithm>
#include <cmath>

#include "config/textforms.h"
#include "printing/output_channel.h"

namespace qm {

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

void ReservePageLines(const ReportRun& run, int blockLines, int followingLines) {
  ReportState& r = run.report;
  if (r.printerOutput) {
    ReservePrinterLines(r, run.printer.printerPageLines, blockLines, followingLines);
    return;
  }
  r.pageEjected = false;
  r.screenPaused = run.screen.full();
  if (r.screenPaused && run.screen.pauseAskingStop()) r.outputAborted = true;
}

void ReserveSpanPage(const ReportRun& run, int headingLines, int groupsPerLine) {
  if (!run.report.printerOutput) return;
  const RangeSelection& range = run.range;
  const double period = NearestWhole(range.period) < 1 ? 1.0 : range.period;
  const double lastIndex = std::min(range.windowEnd - 1, static_cast<double>(run.data.lastReadingIndex));
  const double lines = std::ceil((lastIndex - range.windowStart) / period / groupsPerLine);
  ReservePageLines(run, 0, headingLines + static_cast<int>(std::clamp(lines, 0.0, 65535.0)));
}

void PageEject(ReportState& r) {
  OutputChannel(r.channel).control('\f');
  r.pageLinesUsed = 0;
}

}  // namespace qm

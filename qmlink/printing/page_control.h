#pragma once
// Page control: form feeds on the printer, the pause of a full screen.
#include "printing/report_run.h"
#include "records/report_state.h"

namespace qm {

// Called before a block of report lines. On the printer a block that does
// not fit on a page that is more than half used starts a new page with a
// form feed (pageEjected); on the screen the row above the last one pauses
// the output until a key, and the stop key sets outputAborted
// (screenPaused). Each call describes itself in both flags.
void ReservePageLines(const ReportRun& run, int blockLines, int followingLines);
// The printer's part of it, on pages of pageLines lines.
void ReservePrinterLines(ReportState& r, int pageLines, int blockLines, int followingLines);
// Before the table or the chart over run.range, on the printer: its heading
// and a line for every groupsPerLine groups of the span kept on one page if
// they can be (ReservePageLines with them as the following lines).
void ReserveSpanPage(const ReportRun& run, int headingLines, int groupsPerLine);
// A form feed; the new page starts with no line used.
void PageEject(ReportState& r);

}  // namespace qm

#pragma once
// The report geometry: line width, left margin, title centre, reading columns
// per table row and chart size class, computed once when output to the
// printer or the screen is set up (the screen's from the program's screen).
#include "records/setup_records.h"
#include "records/report_state.h"

namespace qm {

// chartScale from a line width: 50 below 142, 100 up to 269, 200 from 270.
void ChooseChartScale(ReportState& r, int width);
// readingsPerRow (10, 12, 15, 20 or 30) from a line width, which is then
// replaced by 7 x readingsPerRow + 10, even where that is wider.
void FitReadingsPerRow(ReportState& r, int& width);

// The printer's pitch factor: 1 or 1.2 at the normal pitch (1.2 when a
// 12-per-inch code is set), 1.7 or 2 condensed. Single precision, as the
// printer setup holds its line width.
float PitchFactor(const PrinterSetup& s, bool condensed);

// Printer output: the printable width and margin at the pitch, the title
// centre, the report width, and a margin cut so that a printed line stays
// shorter than the printable width; deviceLineWidth is margin + width.
void PrinterGeometry(ReportState& r, const PrinterSetup& s, bool condensed);

}  // namespace qm

/*
 * Derives the report's widths, margin and centre from the printer setup. The order matters: centre
 * and chart scale come from the printable width, before FitReadingsPerRow replaces outputWidth
 * with the row's own width.
 */
#include "printing/report_geometry.h"

#include "config/textforms.h"

namespace qm {

void ChooseChartScale(ReportState& r, int width) {
  r.chartScale = width < 142 ? 50 : width < 270 ? 100 : 200;
}

void FitReadingsPerRow(ReportState& r, int& width) {
  // Each threshold is one above the width it yields: 221 gives 30 readings and 220 columns, while
  // 220 drops to 20 readings and 150 columns.
  r.readingsPerRow = width >= 221 ? 30 : width >= 151 ? 20 : width >= 116 ? 15 : width >= 95 ? 12 : 10;
  width = 7 * r.readingsPerRow + 10;
}

float PitchFactor(const PrinterSetup& s, bool condensed) {
  if (s.pitch12Code.empty()) return condensed ? 1.7f : 1.0f;
  return condensed ? 2.0f : 1.2f;
}

void PrinterGeometry(ReportState& r, const PrinterSetup& s, bool condensed) {
  // The products are taken in single precision: 1.7 x 80 is 136 there, 135 in double.
  const float factor = PitchFactor(s, condensed);
  const float lineWidth = factor * s.printerLineWidth;
  const float margin = factor * static_cast<float>(s.printerLeftMargin);
  r.printableWidth = ToInteger(WholePart(lineWidth));
  r.outputMargin = ToInteger(WholePart(margin));
  r.outputCentre = ToInteger(r.printableWidth / 2.0);
  r.outputWidth = r.printableWidth;
  ChooseChartScale(r, r.outputWidth);
  // With 136 printable columns this gives 15 readings and a width of 115; a margin of 34 is then
  // cut to 20.
  FitReadingsPerRow(r, r.outputWidth);
  // A printed line stays at least one character shorter than the printable width.
  if (r.outputMargin + r.outputWidth >= r.printableWidth)
    r.outputMargin = r.printableWidth - r.outputWidth - 1;
  if (r.outputMargin < 0) r.outputMargin = 0;
  r.deviceLineWidth = r.outputMargin + r.outputWidth;
  r.chartPointChar = s.chartPointChar;
  r.chartBarChar = s.chartBarChar;
}

}  // namespace qm

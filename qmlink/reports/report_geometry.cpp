/*
 * Sets the report's width, margin, centre and chart characters for the screen, then fits scale and
 * rows to that width.
 */
#include "reports/report_geometry.h"

#include "program.h"

namespace qm {

void ScreenGeometry(Program& p) {
  ReportState& r = p.report;
  r.outputWidth = p.setup.screenWidth;
  r.outputMargin = 0;
  r.outputCentre = p.layout.centreColumn;
  r.chartPointChar = 249;
  r.chartBarChar = 220;
  ChooseChartScale(r, r.outputWidth);
  FitReadingsPerRow(r, r.outputWidth);
}

}  // namespace qm

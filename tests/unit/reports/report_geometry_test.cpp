/*
 * Checks how a line width becomes report geometry, first in the two helpers that pick readings per
 * row and chart scale, then in the printer and screen set-ups as wholes. Cases sit in tables on
 * both sides of each boundary, and each starts from a fresh state, so no result leaks into the
 * next.
 */
#include "reports/report_geometry.h"

#include <gtest/gtest.h>

#include "unit/reports/report_fixture.h"

namespace qm {
namespace {

TEST(ReportGeometry, ReadingsPerRowAndChartScaleChangeAtTheirBoundaries) {
  // A row size is taken only when the width exceeds what it needs: 94 still gives 10 readings, 95
  // gives 12 and shrinks the width to 94.
  const struct {
    int width, readings, newWidth;
  } rows[] = {
      {40, 10, 80},  // the width grows to the narrowest row
      {94, 10, 80},   {95, 12, 94},   {115, 12, 94},  {116, 15, 115},
      {150, 15, 115}, {151, 20, 150}, {220, 20, 150}, {221, 30, 220},
  };
  for (const auto& c : rows) {
    ReportState r;
    // A copy, because the call writes the fitted width back into its argument.
    int width = c.width;
    FitReadingsPerRow(r, width);
    EXPECT_EQ(r.readingsPerRow, c.readings) << c.width;
    EXPECT_EQ(width, c.newWidth) << c.width;
  }
  const struct {
    int width, scale;
  } scales[] = {{141, 50}, {142, 100}, {269, 100}, {270, 200}};
  for (const auto& c : scales) {
    ReportState r;
    ChooseChartScale(r, c.width);
    EXPECT_EQ(r.chartScale, c.scale) << c.width;
  }
}

// The four pitches of an 80-character printer with a margin of 5, and the
// whole parts of products that are not whole.
TEST(ReportGeometry, PrinterLinesFollowThePitch) {
  // The device width is the row width plus the margin. The margin gives way to keep that below the
  // printable width: at 12 per inch 96 - 94 leaves 2, so the margin is 1. With no room it is 0.
  const struct {
    const char* what;
    float lineWidth;
    int leftMargin;
    const char* pitch12Code;
    bool condensed;
    int printable, scale, readings, width, margin, device, centre;
  } cases[] = {
      {"10 per inch", 80, 5, "", false, 80, 50, 10, 80, 0, 80, 40},
      {"12 per inch", 80, 5, "027,077", false, 96, 50, 12, 94, 1, 95, 48},
      {"condensed: 1.7 x 80 is 136 in single precision", 80, 5, "", true, 136, 50, 15, 115, 8, 123, 68},
      {"12 per inch, condensed", 80, 5, "027,077", true, 160, 100, 20, 150, 9, 159, 80},
      {"a margin of 1.7 x 7 keeps its whole part 11", 80, 7, "", true, 136, 50, 15, 115, 11, 126, 68},
      {"a line width of 95.5 keeps 95, centred on the even 48", 95.5f, 0, "", false, 95, 50, 12, 94, 0, 94,
       48},
  };
  for (const auto& c : cases) {
    PrinterSetup s;
    s.printerLineWidth = c.lineWidth;
    s.printerLeftMargin = c.leftMargin;
    s.pitch12Code = c.pitch12Code;
    // Arbitrary distinct values, to show that both characters come from the setup unchanged.
    s.chartPointChar = 111;
    s.chartBarChar = 222;
    ReportState r;
    PrinterGeometry(r, s, c.condensed);
    EXPECT_EQ(r.printableWidth, c.printable) << c.what;
    EXPECT_EQ(r.chartScale, c.scale) << c.what;
    EXPECT_EQ(r.readingsPerRow, c.readings) << c.what;
    EXPECT_EQ(r.outputWidth, c.width) << c.what;
    EXPECT_EQ(r.outputMargin, c.margin) << c.what;
    EXPECT_EQ(r.deviceLineWidth, c.device) << c.what;
    EXPECT_EQ(r.outputCentre, c.centre) << c.what;
    EXPECT_EQ(r.chartPointChar, 111) << c.what;
    EXPECT_EQ(r.chartBarChar, 222) << c.what;
  }
}

TEST(ReportGeometry, ScreenHasNoMarginAndItsOwnChartCharacters) {
  // The centre follows the real screen, the row width does not: 40 columns centre on 20 yet keep
  // an 80-character row.
  const struct {
    int screenWidth, centre, width, readings;
  } cases[] = {{80, 40, 80, 10}, {40, 20, 80, 10}, {132, 66, 115, 15}};
  for (const auto& c : cases) {
    test::ProgramFixture f;
    f.p.setup.screenWidth = c.screenWidth;
    f.p.layout = ComputeLayout(f.p.setup);
    // Stale printer-like values, which the screen set-up must overwrite.
    f.p.report.outputMargin = 9;
    f.p.report.chartPointChar = 42;
    ScreenGeometry(f.p);
    const ReportState& r = f.p.report;
    EXPECT_EQ(r.outputWidth, c.width) << c.screenWidth;
    EXPECT_EQ(r.readingsPerRow, c.readings) << c.screenWidth;
    EXPECT_EQ(r.outputMargin, 0) << c.screenWidth;
    EXPECT_EQ(r.outputCentre, c.centre) << c.screenWidth;
    EXPECT_EQ(r.chartScale, 50) << c.screenWidth;
    EXPECT_EQ(r.chartPointChar, 249) << c.screenWidth;
    EXPECT_EQ(r.chartBarChar, 220) << c.screenWidth;
  }
}

}  // namespace
}  // namespace qm

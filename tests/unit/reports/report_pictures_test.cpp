#include "reports/report_pictures.h"

#include <gtest/gtest.h>

#include <string>

#include "reports/analysis_reports.h"
#include "unit/reports/analysis_report_fixture.h"

namespace qm {
namespace {

// Zero in a picture without a whole position is the picture's zero with the
// point; every other value is written as PictureForm writes it.
TEST(ReportPictureForm, ZeroWithoutAWholePosition) {
  const struct {
    const char* picture;
    double x;
    const char* text;
  } cases[] = {
      {".#####", 0, ".00000"},
      {"+.#####", 0, "+.00000"},
      {".#####", 0.5, ".50000"},
      {".#####", 1.5, "%1.5 "},
      {"###.##", 0, "  0.00"},
      {"+##.##", 0, " +0.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportPictureForm(c.picture, c.x), c.text) << c.picture << " " << c.x;
}

// The chart's origin and the configuration report's offset use it.
TEST(ReportPictureForm, ChartOriginAndConfigurationOffset) {
  test::AnalysisReportFixture f;
  f.printerOutput();
  DataSet& d = f.p.data;
  d.readingFormat = ".#####";
  d.readingFormatCode = 13;
  d.unitsPerCount = 0.001;
  d.fullScale = 0.2;
  d.currentTypeUnit = "PPM";
  f.setReadings({8});
  PrintChart(f.p);
  const auto chart = f.printedLines();
  EXPECT_EQ(chart.at(2).substr(0, 17), std::string(11, ' ') + ".00000");

  test::AnalysisReportFixture g;
  g.printerOutput();
  g.p.data = d;
  ConfigurationReport(g.p);
  const auto lines = g.printedLines();
  const std::string value = "+.00000 to0.20000 PPM";
  EXPECT_EQ(lines.at(11), "M139" + std::string(80 - 4 - value.size(), '_') + value);
}

}  // namespace
}  // namespace qm

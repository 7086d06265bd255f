/*
 * Checks the lines that close a report and the sending of raw printer codes. The output is chosen
 * on the fixture before each call, because it decides the line width, the margin and whether codes
 * go out. Results are then read back as screen rows or as captured printer lines.
 */
#include "reports/summary_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/reports/report_fixture.h"

namespace qm {
namespace {

using test::ReportFixture;

// The average runs straight into its unit; PPM, PPB and % (in any case) add
// a blank and the measured quantity's name.
TEST(AverageLine, UnitAndNameFollowTheNumber) {
  const struct {
    const char* unit;
    const char* end;
  } cases[] = {
      {"PPM", "   12.35PPM Radon"},
      {"ppb", "   12.35ppb Radon"},
      {"%", "   12.35% Radon"},
      {"Bq/m3", "   12.35Bq/m3"},
      {"", "   12.35"},
  };
  for (const auto& c : cases) {
    ReportFixture f;
    f.screenOutput();
    f.p.data.readingFormat = "###.##";
    f.p.data.currentTypeUnit = c.unit;
    f.p.data.currentTypeName = "Radon";
    AverageLine(f.p, 12.345);
    const std::string end = c.end;
    // Label, filler and value make 80 columns: 4 + 59 + 17 for the ppb case.
    EXPECT_EQ(f.p.screen.rowText(1), "M169" + std::string(76 - end.size(), ' ') + end) << c.unit;
    EXPECT_EQ(f.p.screen.cursorRow(), 2) << c.unit;
  }
}

TEST(SummaryLines, ShareLineAndSpanNote) {
  ReportFixture f;
  f.printerOutput(true);  // margin 8, width 115
  SkippedShareLine(f.p, " 12");
  SpanEndNote(f.p);
  const std::string margin(8, ' ');
  // The width of 115 leaves out the margin: 4 for the label, 107 blanks, 4 for the value.
  EXPECT_EQ(f.printedLines(), (std::vector<std::string>{
                                  margin + "M113" + std::string(107, ' ') + " 12%",
                                  " ",
                                  margin + "M155",
                                  margin + "M156",
                                  "",
                              }));
}

TEST(SendPrinterCode, GoesOutOnlyWhenPrinting) {
  ReportFixture f;
  f.screenOutput();
  SendPrinterCode(f.p, "027,069");
  EXPECT_EQ(f.row(1), "");
  f.printerOutput();
  OutputChannel(f.p.report.channel).text("ab");
  SendPrinterCode(f.p, "027,069");
  SendPrinterCode(f.p, "");
  OutputChannel(f.p.report.channel).text("c");
  // Each group is a decimal byte, so 027,069 arrives as hex 1B 45, and the empty code adds
  // nothing. The literal is split because c would otherwise count as another hex digit.
  EXPECT_EQ(f.printedLines(), (std::vector<std::string>{"ab\x1b\x45" "c"}));
  EXPECT_EQ(OutputChannel(f.p.report.channel).column(), 3);  // code bytes take no column
}

}  // namespace
}  // namespace qm

#include "reports/configuration_report.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "unit/reports/report_fixture.h"

namespace qm {
namespace {

// A data set whose report fits an 80-character line.
struct SampleReport : test::ReportFixture {
  SampleReport() {
    DataSet& d = p.data;
    d.dataSetName = "CELLAR4";
    d.transferDate = "12-20-2025";
    d.transferTime = "14:03:07";
    d.idText1 = "Cellar north";
    d.idText2 = "Run 7";
    d.idText3 = "Probe B";
    d.currentTypeName = "Radon";
    d.currentTypeUnit = "PPM";
    d.modelDesignation = "QM-7/2";
    d.unitsPerCount = 0.05;
    d.shortReadingFormat = "#.##";
    d.readingFormat = "###.##";
    d.offsetValue = 0;
    d.fullScale = 100;
    d.totalTicks = 65520;
    d.ticksPerSecond = 18;
    d.readingCount = 1234;
    d.intervalInUnit = 30;
    d.intervalUnitLabel = "Min";
    d.timeText1 = "0d 01:00:00";
    d.timeText2 = "12-20 13:00";
    d.timeText3 = "12-20 14:00";
    d.intervalTicksText = "32760";
    d.levelValue = 12.5;
    d.durationHeading = "dd hh:mm";
    p.messages.entries[142] = "Number of readings  ";  // 20 characters
  }
  // The 19 label lines as they must read on an 80-character line.
  static std::vector<std::pair<std::string, std::string>> labelLines() {
    return {
        {"M133", "CELLAR4"},
        {"M19:", "12-20-2025"},
        {"M20:", "14:03:07"},
        {"M134", "Cellar north"},
        {"M71:", "Run 7"},
        {"M136", "Radon"},
        {"M137", "QM-7/2"},
        {"M138", "0.05 PPM"},
        {"M139", "  +0.00 to 100.00 PPM"},  // the sign always, the full scale one wider
        {"M140", " 65520"},
        {"M141", " 18 / Sec"},
        {"Number of readings  ", " 1234"},
        {"M143", " 30 Min"},
        {"M144", "12-20 14:00"},
        {"M145", "12-20 13:00"},
        {"M72", "Probe B"},
        {"M146", "32760"},
        {"M147", "0d 01:00:00"},
        {"M148", "   12.50 PPM"},
    };
  }
  static std::string expectedLine(const std::pair<std::string, std::string>& line, size_t width) {
    return line.first + std::string(width - line.first.size() - line.second.size(), '_') + line.second;
  }
};

struct ConfigurationReportTest : ::testing::Test, SampleReport {};

// On an 80-column screen the report fills 22 rows; every label row ends at
// the right edge and the channel moves to the next row by itself.
TEST_F(ConfigurationReportTest, FillsTwentyTwoRowsOfTheScreen) {
  screenOutput();
  p.screen.moveCursor(20, 1);
  p.screen.write("menu left over");
  ConfigurationReport(p);
  EXPECT_EQ(row(1), std::string(27, ' ') + "[ Run 7M114 Cellar north ]");
  EXPECT_EQ(p.screen.rowText(2), std::string(80, ' '));
  EXPECT_EQ(row(3), "M8 M10 dd hh:mm");
  const auto lines = labelLines();
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(p.screen.rowText(static_cast<int>(i) + 4), expectedLine(lines[i], 80)) << i + 1;
  EXPECT_EQ(row(15).substr(20), std::string(55, '_') + " 1234");  // the example of an 80-column line
  EXPECT_EQ(row(23), "");
  EXPECT_EQ(p.screen.cursorRow(), 23);
  EXPECT_EQ(p.screen.cursorCol(), 1);
}

// On paper every label line is the margin and outputWidth characters, then
// CR LF; at 10 per inch the paper carries the same text as the screen.
TEST_F(ConfigurationReportTest, PrintsTheSameLinesWithTheMargin) {
  const struct {
    bool condensed;
    size_t margin, width, centre;
  } cases[] = {{false, 0, 80, 40}, {true, 8, 115, 68}};
  for (const auto& c : cases) {
    SampleReport f;
    f.printerOutput(c.condensed);
    f.p.report.pageLinesUsed = 10;
    ConfigurationReport(f.p);
    const auto printed = f.printedLines();
    ASSERT_EQ(printed.size(), 23u) << c.width;
    EXPECT_EQ(printed[0], std::string(c.centre - 13, ' ') + "[ Run 7M114 Cellar north ]");
    EXPECT_EQ(printed[1], " ");
    EXPECT_EQ(printed[2], std::string(c.margin, ' ') + "M8 M10 dd hh:mm");
    const auto lines = labelLines();
    for (size_t i = 0; i < lines.size(); ++i)
      EXPECT_EQ(printed[i + 3], std::string(c.margin, ' ') + expectedLine(lines[i], c.width)) << i + 1;
    EXPECT_EQ(printed[22], "");
    EXPECT_EQ(f.os.printer.openedPort, "LPT2:");
    EXPECT_EQ(f.p.report.pageLinesUsed, 32) << c.width;
  }
  SampleReport screen;
  screen.screenOutput();
  ConfigurationReport(screen.p);
  SampleReport paper;
  paper.printerOutput();
  ConfigurationReport(paper.p);
  const auto printed = paper.printedLines();
  for (int r = 1; r <= 22; ++r) {
    std::string line = printed[static_cast<size_t>(r - 1)];
    line.erase(line.find_last_not_of(' ') + 1);
    EXPECT_EQ(screen.row(r), line) << r;
  }
}

// The report keeps to one page: on a page more than half used it starts a new one.
TEST_F(ConfigurationReportTest, StartsANewPageWhenItDoesNotFit) {
  printerOutput();
  p.report.pageLinesUsed = 50;
  ConfigurationReport(p);
  OutputChannel(p.report.channel).flush();
  EXPECT_EQ(os.printer.bytes.substr(0, 1), "\f");
  EXPECT_EQ(p.report.pageLinesUsed, 22);
  EXPECT_TRUE(p.report.pageEjected);
}

}  // namespace
}  // namespace qm

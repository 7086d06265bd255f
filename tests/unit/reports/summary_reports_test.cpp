#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "reports/analysis_reports.h"
#include "unit/reports/analysis_report_fixture.h"

namespace qm {
namespace {

using Line = std::pair<std::string, std::string>;  // label and value of a label line

struct SummarySample : test::AnalysisReportFixture {
  SummarySample() {
    DataSet& d = p.data;
    d.durationHeading = "dd hh:mm:ss";
    d.timeText3 = "12-20 14:00";
    d.readingCount = 1234;
    AnalysisResults& a = p.analysis;
    a.windowLength = 3;
    a.windowTicks = 30;
    a.minSum = 6;
    a.maxSum = 12;
    a.minEnd = 3;
    a.maxEnd = 5;
    a.minTies = 0;
    a.maxTies = 2;
    a.skippedCount = 1;
    p.range.windowStart = 0;
    p.range.windowEnd = 4;  // the span's last index
  }
};

// A label line of `width` characters.
std::string Labelled(const std::string& label, const std::string& value, size_t width) {
  return label + std::string(width - label.size() - value.size(), ' ') + value;
}

// The moving window's two blocks, separated by a line holding one blank; with
// over-range readings marked each block ends with the share line. On paper
// the lines carry the margin; the notes 105 to 107 go to the screen only.
TEST(PrintWindowExtremes, TwoBlocksOnBothChannels) {
  for (const bool printing : {false, true}) {
    SummarySample f;
    f.p.data.overRangeFlag = true;
    f.p.messages.entries[232] = "PRINTING";
    if (printing) {
      f.printerOutput(true);  // margin 8, width 115
    } else {
      f.screenOutput();
    }
    PrintWindowExtremes(f.p);
    const size_t width = printing ? 115 : 80, centre = printing ? 68 : 40;
    const std::string margin(printing ? 8 : 0, ' ');
    auto block = [&](const std::string& m, const std::string& end, const std::string& average, const std::string& ties) {
      return std::vector<std::string>{
          std::string(centre - 6, ' ') + "[ " + m + " M159 ]",
          " ",
          margin + "M8 M10 hh:mm:ss",
          margin + Labelled("M161", "  0:00:30", width),
          margin + Labelled("M160", end, width),
          margin + Labelled("M169", average + "PPM Radon", width),
          margin + Labelled("M162", ties, width),
          margin + Labelled("M113", " 20%", width),
      };
    };
    std::vector<std::string> expected = block("M103", "  0:00:30", "   0.100", " 0");
    expected.push_back(" ");
    const auto second = block("M104", "  0:00:50", "   0.200", " 2");
    expected.insert(expected.end(), second.begin(), second.end());
    if (printing) {
      expected.push_back("");
      EXPECT_EQ(f.printedLines(), expected);
      EXPECT_EQ(f.row(12), std::string(35, ' ') + "PRINTING");
      EXPECT_EQ(f.p.report.pageLinesUsed, 15);
    } else {
      for (size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(f.p.screen.rowText(static_cast<int>(r) + 1), expected[r] + std::string(80 - expected[r].size(), ' '))
            << r + 1;
    }
    const int notes = printing ? 14 : 19;
    EXPECT_EQ(f.row(notes - 1), "");
    EXPECT_EQ(f.row(notes), "M105") << printing;
    EXPECT_EQ(f.row(notes + 1), "M106") << printing;
    EXPECT_EQ(f.row(notes + 2), "M107") << printing;
    EXPECT_DOUBLE_EQ(f.p.analysis.minAverage, 0.1);
    EXPECT_DOUBLE_EQ(f.p.analysis.maxAverage, 0.2);
  }
}

// The time-weighted average ends with the share line when over-range
// readings are marked, else with the note on a window cut at the last
// reading when it was cut, else with the average.
TEST(PrintTimeWeightedAverage, EndsWithTheShareLineOrTheSpanNote) {
  const std::vector<std::string> share = {Labelled("M113", " 12%", 80)};
  const std::vector<std::string> note = {" ", "M155", "M156"};
  const struct {
    const char* what;
    bool overRange, endInside;
    std::vector<std::string> end;
  } cases[] = {
      {"marked, cut", true, false, share},
      {"marked, inside", true, true, share},
      {"not marked, cut", false, false, note},
      {"not marked, inside", false, true, {}},
  };
  for (const auto& c : cases) {
    SummarySample f;
    f.printerOutput();
    DataSet& d = f.p.data;
    d.overRangeFlag = c.overRange;
    AnalysisResults& a = f.p.analysis;
    a.endInside = c.endInside;
    a.resultValue = 1.25;
    a.skippedPercentText = " 12";
    a.windowStartText = "  0:01:00";
    a.windowEndText = "  0:02:00";
    PrintTimeWeightedAverage(f.p);
    std::vector<std::string> expected = {
        std::string(36, ' ') + "[ M151 ]",
        " ",
        "M8 M10 hh:mm:ss",
        Labelled("M152", "  0:00:10", 80),
        Labelled("M153", "  0:01:00 -   0:02:00", 80),
        Labelled("M169", "   1.250PPM Radon", 80),
    };
    expected.insert(expected.end(), c.end.begin(), c.end.end());
    expected.push_back("");
    EXPECT_EQ(f.printedLines(), expected) << c.what;
    EXPECT_EQ(f.p.report.pageLinesUsed, 9) << c.what;
  }
}

// An average of no usable reading at all is written as asterisks filling the
// number's field; the unit follows as usual.
TEST(PrintWholeDataSetAverage, NoUsableReadingGivesAsterisks) {
  const struct {
    double value;
    const char* written;
  } cases[] = {{12.5, "  12.500"}, {std::nan(""), "********"}};
  for (const auto& c : cases) {
    SummarySample f;
    f.screenOutput();
    f.p.data.overRangeFlag = true;
    f.p.analysis.resultValue = c.value;
    f.p.analysis.skippedPercentText = " 100";
    PrintWholeDataSetAverage(f.p);
    EXPECT_EQ(f.row(1), std::string(36, ' ') + "[ M167 ]");
    EXPECT_EQ(f.row(3), "M8 M10 dd hh:mm:ss");
    EXPECT_EQ(f.p.screen.rowText(4), Labelled("M153", "12-20 14:00", 80));
    EXPECT_EQ(f.p.screen.rowText(5), Labelled("M142", " 1234", 80));
    EXPECT_EQ(f.p.screen.rowText(6), Labelled("M169", c.written + std::string("PPM Radon"), 80)) << c.value;
    EXPECT_EQ(f.p.screen.rowText(7), Labelled("M113", " 100%", 80));
    EXPECT_EQ(f.p.screen.cursorRow(), 8);
  }
}

}  // namespace
}  // namespace qm

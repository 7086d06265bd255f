// The time-weighted average and the average of the whole data set on the
// screen: their label lines, and the share of readings left out as over range.
#include <string>
#include <vector>

#include "qmlink/analysis_test.h"

namespace e2e {
namespace {

// 45 readings; 255 is over range and takes the next reading with it: 19 and
// 20, 24 to 26 are left out. The 40 usable ones add up to 2542 counts: an
// average of 31.775 PPM, which in single precision lies a hair below the half.
KnownDataSet withOverRange() {
  KnownDataSet d{{}, true};
  for (int i = 0; i < 45; ++i) d.readings.push_back(i == 19 || i == 24 || i == 25 ? 255 : 40 + i * 13 % 50);
  d.readings[0] += 4;
  return d;
}

// The usable readings first to last (the over-range rule starting at first).
Group usable(const KnownDataSet& d, int first, int last) { return groupsOf(d, first, last, last - first + 1)[0]; }

class SummaryScreensTest : public AnalysisTest {
 protected:
  // The report on rows 1 to rows.size(), each filled to 80 columns, and the
  // rows below it blank.
  void expectReport(const std::vector<std::string>& rows) {
    for (size_t r = 0; r < rows.size(); ++r) {
      const std::string& want = rows[r];
      EXPECT_EQ(session->row(static_cast<int>(r) + 1), want + blanks(80 - static_cast<long>(want.size())));
    }
    for (int r = static_cast<int>(rows.size()) + 1; r < kBottomRow; ++r) EXPECT_TRUE(blankRow(r)) << "row " << r;
  }
};

// The readings of 0:02:00 to the end (indices 12 to 44, the chosen end past
// the last reading) spread over a reference period of six readings.
TEST_F(SummaryScreensTest, TheTimeWeightedAverageSpreadsItsSpanOverTheReferencePeriod) {
  const KnownDataSet d = withOverRange();
  loadDataSet("OVER", d);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(toScreenOutput());
  session->type("3");
  ASSERT_TRUE(answerReferencePeriod("0:1:0"));
  ASSERT_TRUE(answerSpan("0:2:0", "0:9:0"));
  ASSERT_TRUE(waitForEnterQuestion());

  const Group span = usable(d, 12, 44);
  ASSERT_EQ(span.count, 33 - 5);
  const long lastReading = 44L * KnownDataSet::kIntervalSeconds;
  expectReport({centred("[ " + msg(151) + " ]"), "", timeHeading(), spacedLine(msg(152), shortDuration(60)),
                spacedLine(msg(153), shortDuration(120) + " - " + shortDuration(lastReading)),
                averageLine(units(span.sum / 6.0)), skippedLine(5 * 100 / 33)});  // 15.2 %: its whole part
}

// An empty answer to the table's period: the average of every usable reading.
TEST_F(SummaryScreensTest, AnEmptyTablePeriodGivesTheAverageOfTheWholeDataSet) {
  const KnownDataSet d = withOverRange();
  loadDataSet("OVER", d);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(toScreenOutput());
  session->type("2");
  ASSERT_TRUE(answerPeriod(""));
  ASSERT_TRUE(waitForEnterQuestion());

  const Group all = usable(d, 0, 44);
  ASSERT_EQ(all.count, 40);
  ASSERT_EQ(all.sum, 2542);
  // The quotient is held in single precision.
  const float average = static_cast<float>(static_cast<double>(all.sum) / all.count);
  expectReport({centred("[ " + msg(167) + " ]"), "", timeHeading(),
                spacedLine(msg(153), longDuration(44L * KnownDataSet::kIntervalSeconds)), spacedLine(msg(142), " 45"),
                averageLine(units(average)), skippedLine(5 * 100 / 45)});  // 11.1 %
}

}  // namespace
}  // namespace e2e

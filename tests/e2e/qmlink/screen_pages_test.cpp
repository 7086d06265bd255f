// The table and the chart on an 80 x 25 screen, with more rows than a screen
// holds: the heading at the top, the rows, and the pause on the row above the
// last one; a key goes on with the heading again, the stop key ends the
// report and the output menu comes back without Enter.
#include <functional>
#include <string>
#include <vector>

#include "harness/cp437.h"
#include "qmlink/analysis_test.h"

namespace e2e {
namespace {

constexpr int kPauseRow = 24;  // the row above the last: a screen's rows end there

class ScreenPagesTest : public AnalysisTest {
 protected:
  // 3000 readings from 0 to 200 counts, no over-range marking.
  static KnownDataSet large() {
    KnownDataSet d;
    for (int i = 0; i < 3000; ++i) d.readings.push_back(i * 37 % 201);
    return d;
  }

  // Pages through a report of `rowsPerScreen` rows under `heading`: on each
  // of `screens` screens the heading rows, the report rows that `row(k)`
  // gives (k counted from the report's first row) and the pause; then a key,
  // the stop key on the last screen.
  void pageThrough(const std::vector<std::string>& heading, const std::function<std::string(int)>& row, int screens) {
    TerminalSession& s = *session;
    const int firstRow = static_cast<int>(heading.size()) + 1;
    const int rowsPerScreen = kPauseRow - firstRow;
    const std::string pause = msg(5) + msg(172);
    for (int screen = 0; screen < screens; ++screen) {
      SCOPED_TRACE("screen " + std::to_string(screen + 1));
      const int first = screen * rowsPerScreen;
      ASSERT_TRUE(s.waitUntil("the pause after row " + std::to_string(first + rowsPerScreen), [&] {
        return textAt(kBottomRow, 1, pause) == pause && s.row(firstRow) == padded(row(first));
      }));
      ASSERT_TRUE(s.settle());
      for (size_t r = 0; r < heading.size(); ++r) EXPECT_EQ(s.row(static_cast<int>(r) + 1), padded(heading[r]));
      for (int k = 0; k < rowsPerScreen; ++k) EXPECT_EQ(s.row(firstRow + k), padded(row(first + k)));
      EXPECT_TRUE(blankRow(kPauseRow));
      EXPECT_EQ(s.row(kBottomRow), padded(pause));
      s.type(screen + 1 < screens ? " " : "s");  // the stop key in lower case counts too
    }
    // Stopped at a pause: no Enter question, the output menu at once.
    EXPECT_TRUE(waitForMenu(85));
  }

  // A row as the screen shows it: filled with blanks to 80 columns.
  static std::string padded(const std::string& row) {
    const size_t width = decodeUtf8(row).size();
    return width >= 80 ? row : row + std::string(80 - width, ' ');
  }
};

TEST_F(ScreenPagesTest, TheTablePausesEachFullScreenUntilTheStopKey) {
  const KnownDataSet d = large();
  loadDataSet("LARGE", d);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(toScreenOutput());
  session->type("2");
  ASSERT_TRUE(answerPeriod("0:0:10"));  // one reading a cell
  ASSERT_TRUE(answerSpan("0", "9:0:0"));

  // Each row: the time at the end of its first cell, a blank and ten cells of
  // seven columns: exactly 80 characters, the screen starts the next row itself.
  const auto cells = groupsOf(d, 0, d.lastIndex(), 1);
  const auto row = [&](int k) {
    std::string text = shortDuration((10L * k + 1) * KnownDataSet::kIntervalSeconds) + " ";
    for (int c = 0; c < 10; ++c) {
      const Group& g = cells[static_cast<size_t>(10 * k + c)];
      text += picture(units(static_cast<double>(g.sum) / g.count), 4, 2);
    }
    return text;
  };
  ASSERT_EQ(row(0).size(), 80u);
  const auto labels = tableLabels(shortDuration(KnownDataSet::kIntervalSeconds));
  pageThrough({centred("[ " + msg(87) + " ]"), "", labels[0], labels[1]}, row, 2);
}

TEST_F(ScreenPagesTest, TheChartPausesEachFullScreenUntilTheStopKey) {
  const KnownDataSet d = large();
  loadDataSet("LARGE", d);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(toScreenOutput());
  session->type("5");
  ASSERT_TRUE(answerPeriod("0:0:10"));  // one reading a row
  ASSERT_TRUE(answerSpan("0", "9:0:0"));
  ASSERT_TRUE(answerChartKind("b"));

  // On the screen the line-drawing characters, and bars of code 220.
  const std::string axis = cp437ToUtf8("\xB3"), bar = cp437ToUtf8("\xDC");
  const auto heading = chartHeading("LARGE", 1, cp437ToUtf8("\xC4"), cp437ToUtf8("\xC2"), cp437ToUtf8("\xC5"));
  // 4 counts a character: a bar of a / 4 + 1 characters; an average of 0
  // leaves the axis alone.
  const auto row = [&](int k) {
    const int a = d.readings[static_cast<size_t>(k)];
    std::string text = shortDuration((k + 1L) * KnownDataSet::kIntervalSeconds) + "  " + axis;
    for (int n = 0; a > 0 && n <= a / 4; ++n) text += bar;
    return text;
  };
  pageThrough(heading, row, 2);
}

}  // namespace
}  // namespace e2e

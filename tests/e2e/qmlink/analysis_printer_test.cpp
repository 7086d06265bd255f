// The analyses on a printer target, byte for byte against the stream worked
// out here from the readings: the moving window's extremes and a chart scale
// marked inside the table rows with the printer's mark codes, a chart, and a
// table that runs over the end of a page.
#include <cmath>
#include <string>
#include <vector>

#include "qmlink/analysis_test.h"

namespace e2e {
namespace {

// The printer codes: each its own bytes, so that the stream shows where each one went.
// (027,064 is ESC @, 027,048 ESC 0, and so on.)
const std::string kStart = "\x1b\x40", kEnd = "\x1b\x30", kEnd2 = "\x07";
const std::string kMarkStart = "\x1b\x34", kMarkStart2 = "\x1b\x45", kMarkEnd = "\x1b\x35", kMarkEnd2 = "\x1b\x46";

// An 80-column printer at 10 characters an inch, no margin, points '*' and
// bars '#', no condensed print and no 12 per inch: the report geometry of
// the screen, with the mark, start and end codes.
std::string printerSetupFile(int pageLines) {
  const auto text = [](const std::string& t) { return "\"" + t + "\"\r\n"; };
  return text("Marking printer") + "80\r\n0\r\n" + std::to_string(pageLines) + "\r\n42\r\n35\r\n" + text("027,064") +
         text("027,048") + text("027,069") + text("027,070") + text("") + text("") + text("") + text("007") +
         text("027,052") + text("027,053") + "17\r\n";
}

// The 45 readings of the marked data set. A window of three has its highest
// sum, 300, first at readings 9 to 11 (a table cell of three) and once more
// at 37 to 39, its lowest, 30, only at 30 to 32 (a cell too). The over-range
// readings 19, 24 and 25 take 20 and 26 with them: 5 of 45 left out, and the
// cell of 24 to 26 has no usable reading.
KnownDataSet marked() {
  return {{60, 62, 64, 66, 68, 70, 72, 74, 76, 100,    // 0 to 9
           100, 100, 78, 80, 82, 84, 86, 88, 90, 255,  // 10 to 19
           92, 50, 52, 54, 255, 255, 56, 58, 44, 40,   // 20 to 29
           10, 10, 10, 42, 46, 48, 50, 100, 100, 100,  // 30 to 39
           52, 54, 56, 58, 60},                        // 40 to 44
          true};
}
constexpr int kWindow = 3, kMinSum = 30, kMinEnd = 33, kMinTies = 0, kMaxSum = 300, kMaxEnd = 12, kMaxTies = 1;
constexpr int kLeftOutPercent = 11;  // 5 of 45, to the nearest whole number

// What the printer gets, and the page control the program keeps for it.
class Paper {
 public:
  explicit Paper(int pageLines) : pageLines_(pageLines) {}

  // Before a block of lines: a form feed when the block and the lines that
  // should follow it do not fit and the page is more than half used.
  bool reserve(int block, int following) {
    if (block + used_ + following > pageLines_ && used_ > pageLines_ / 2.0) {
      bytes_ += '\f';
      used_ = block;
      return true;
    }
    used_ += block;
    return false;
  }
  void put(const std::string& bytes) { bytes_ += bytes; }
  void line(const std::string& text) { bytes_ += text + "\r\n"; }
  void title(const std::string& text) {
    line(centred(text));
    line(" ");
  }
  // Between two outputs: two lines of paper, unless a page has just begun.
  void separate() {
    if (reserve(2, 0)) {
      used_ -= 2;
    } else {
      bytes_ += "\n\r\n";
    }
  }
  const std::string& bytes() const { return bytes_; }

 private:
  int pageLines_;
  int used_ = 0;
  std::string bytes_;
};

class AnalysisPrinterTest : public AnalysisTest {
 protected:
  // SETUP.PRN for pages of `pageLines`, LPT1 the file PRINTER.OUT; the
  // printer run begins with the start codes and a blank.
  void usePrinter(int pageLines) {
    work.write("SETUP.PRN", printerSetupFile(pageLines));
    work.setDeviceMapLine("LPT1", "file:PRINTER.OUT");
    paper = Paper(pageLines);
    paper.put(kStart + " ");
  }

  std::string printed() const { return work.exists("PRINTER.OUT") ? work.read("PRINTER.OUT") : std::string(); }

  // Leaves the output menu with 9 (the end codes) and compares what the
  // printer got with what it should have got, line by line for a readable failure.
  void finishAndCompare() {
    session->type("9");
    // The end codes have gone out by the time the main menu is drawn.
    ASSERT_TRUE(waitForMainMenu());
    paper.put(kEnd + kEnd2);
    const std::string expected = paper.bytes();
    const auto got = crlfLines(printed()), want = crlfLines(expected);
    for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
      const std::string g = i < got.size() ? got[i] : "(none)", w = i < want.size() ? want[i] : "(none)";
      ASSERT_EQ(::testing::PrintToString(g), ::testing::PrintToString(w)) << "line " << i + 1;
    }
    EXPECT_EQ(printed(), expected);
  }

  // The moving-window report of the marked data set over all its readings.
  void windowReport() {
    const std::string window = shortDuration(kWindow * KnownDataSet::kIntervalSeconds);
    paper.reserve(15, 0);
    const struct {
      int title, sum, end, ties;
    } blocks[] = {{103, kMinSum, kMinEnd, kMinTies}, {104, kMaxSum, kMaxEnd, kMaxTies}};
    for (const auto& b : blocks) {
      if (b.title == 104) paper.line(" ");
      paper.title("[ " + msg(b.title) + " " + msg(159) + " ]");
      paper.line(timeHeading());
      paper.line(spacedLine(msg(161), window));
      paper.line(spacedLine(msg(160), shortDuration(b.end * KnownDataSet::kIntervalSeconds)));
      paper.line(averageLine(units(static_cast<double>(b.sum) / kWindow)));
      paper.line(spacedLine(msg(162), " " + std::to_string(b.ties)));
      paper.line(skippedLine(kLeftOutPercent));
    }
  }

  // A table of cells of `size` readings over the whole data set; `marks`
  // tells how often a cell's start codes go before it.
  template <typename Marks>
  void table(const KnownDataSet& d, int size, Marks marks) {
    const std::string periodText = shortDuration(static_cast<long>(size) * KnownDataSet::kIntervalSeconds);
    const auto cells = groupsOf(d, 0, d.lastIndex(), size);
    const int rows = static_cast<int>((cells.size() + 9) / 10);
    const auto heading = [&] {
      paper.reserve(4, 0);
      paper.title("[ " + msg(87) + " ]");
      for (const auto& label : tableLabels(periodText)) paper.line(label);
    };
    paper.reserve(0, 4 + static_cast<int>(std::ceil(d.lastIndex() / static_cast<double>(size) / 10)));
    heading();
    for (int r = 0; r < rows; ++r) {
      std::string row = shortDuration((10L * r + 1) * size * KnownDataSet::kIntervalSeconds) + " ";
      for (size_t c = 10 * static_cast<size_t>(r); c < cells.size() && c < 10 * static_cast<size_t>(r) + 10; ++c) {
        const Group& g = cells[c];
        for (int m = marks(g); m > 0; --m) row += kMarkStart + kMarkStart2;
        row += g.count == 0 ? " ******" : picture(units(static_cast<double>(g.sum) / g.count), 4, 2);
        row += kMarkEnd + kMarkEnd2;
      }
      paper.line(row + " ");  // a full row on a printer of a whole line width, and the last one
      if (r + 1 < rows && paper.reserve(1, 0)) heading();
    }
  }

  // A point chart of rows of `size` readings over the whole data set; its
  // ruler in the plain characters of a printer whose point character is below 128.
  void pointChart(const KnownDataSet& d, int size) {
    const auto groups = groupsOf(d, 0, d.lastIndex(), size);
    const auto heading = [&] {
      paper.reserve(5, 0);
      for (const auto& line : chartHeading("MARKED", size, "_", "_", "|")) paper.line(line);
    };
    paper.reserve(0, 5 + static_cast<int>(std::ceil(d.lastIndex() / static_cast<double>(size))));
    heading();
    for (size_t k = 0; k < groups.size(); ++k) {
      const Group& g = groups[k];
      std::string row = shortDuration((static_cast<long>(k) + 1) * size * KnownDataSet::kIntervalSeconds) + "  |";
      const double a = g.count == 0 ? 0 : static_cast<double>(g.sum) / g.count;
      if (g.count == 0) {
        row += " []";
      } else if (a >= 1) {
        row += blanks(static_cast<long>(a / 4)) + "*";  // the point on the last position of its bar
      } else if (a > 0) {
        row += "*";
      }
      paper.line(row);
      if (k + 1 < groups.size() && paper.reserve(1, 0)) heading();
    }
  }

  Paper paper{66};
};

// A table whose period is the moving window's length marks the cells that
// equal the window's extremes, a table of another period marks none; a chart
// follows on the same page.
TEST_F(AnalysisPrinterTest, TheWindowExtremesAreMarkedInATableOfTheSamePeriod) {
  const KnownDataSet d = marked();
  usePrinter(66);
  loadDataSet("MARKED", d);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(toPrinterOutput());
  TerminalSession& s = *session;

  s.type("4");
  ASSERT_TRUE(answerWindowLength(kWindow));
  ASSERT_TRUE(answerSpan("0", "0:9:0"));
  ASSERT_TRUE(waitForEnterQuestion());  // after the moving window even when printing
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(85));
  windowReport();
  paper.separate();

  s.type("2");
  ASSERT_TRUE(answerPeriod("0:0:30"));
  ASSERT_TRUE(answerSpan("0", "0:9:0"));
  ASSERT_TRUE(waitForMenu(85));
  table(d, kWindow,
        [](const Group& g) { return g.count == kWindow && (g.sum == kMinSum || g.sum == kMaxSum) ? 1 : 0; });
  paper.separate();

  // Another period: no marks, though single readings equal the extremes.
  s.type("2");
  ASSERT_TRUE(answerPeriod("0:0:10"));
  ASSERT_TRUE(answerSpan("0", "0:9:0"));
  ASSERT_TRUE(waitForMenu(85));
  table(d, 1, [](const Group&) { return 0; });
  paper.separate();

  s.type("5");
  ASSERT_TRUE(answerPeriod("0:0:30"));
  ASSERT_TRUE(answerSpan("0", "0:9:0"));
  ASSERT_TRUE(answerChartKind("p"));
  ASSERT_TRUE(waitForMenu(85));
  pointChart(d, kWindow);
  paper.separate();
  finishAndCompare();
}

// A chart scale of 20 to 30 PPM (40 to 60 counts) marks the cells inside it;
// on pages of 7 lines the table's last row goes on a new page under the
// heading again.
TEST_F(AnalysisPrinterTest, AChartScaleMarksItsBandAndALongTableTurnsThePage) {
  const KnownDataSet d = marked();
  usePrinter(7);
  loadDataSet("MARKED", d);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(toPrinterOutput());
  TerminalSession& s = *session;

  s.type("6");
  ASSERT_TRUE(answerChartScale("20", "30"));
  ASSERT_TRUE(waitForMenu(85));
  s.type("2");
  ASSERT_TRUE(answerPeriod("0:0:10"));
  ASSERT_TRUE(answerSpan("0", "0:9:0"));
  ASSERT_TRUE(waitForMenu(85));
  table(d, 1, [](const Group& g) { return g.count > 0 && g.sum >= 40L * g.count && g.sum <= 60L * g.count ? 1 : 0; });
  paper.separate();
  finishAndCompare();
}

}  // namespace
}  // namespace e2e

#include <gtest/gtest.h>

#include "unit/reports/report_fixture.h"

namespace qm {
namespace {

using test::ReportFixture;

// A block that does not fit starts a new page only on a page more than half
// used (the exact half: 33 of 66, 32.5 of 65); otherwise it runs across the
// page end and the next block starts the new page.
TEST(ReservePageLines, PrinterFeedsAPageMoreThanHalfUsed) {
  const struct {
    const char* what;
    int pageLines, used, block, following;
    bool feed;
    int usedAfter;
  } cases[] = {
      {"30 used: 40 lines go across the page end", 66, 30, 40, 0, false, 70},
      {"then a block of any size starts a page", 66, 70, 1, 0, true, 1},
      {"34 used: 33 lines get a new page", 66, 34, 33, 0, true, 33},
      {"exactly half used is not more than half", 66, 33, 40, 0, false, 73},
      {"33 of 65 is more than 32.5", 65, 33, 33, 0, true, 33},
      {"a block that ends on the last line fits", 66, 40, 26, 0, false, 66},
      {"the following lines count", 66, 40, 20, 10, true, 20},
  };
  for (const auto& c : cases) {
    ReportFixture f;
    f.printerOutput();
    f.p.printerSetup.printerPageLines = c.pageLines;
    f.p.report.pageLinesUsed = c.used;
    f.p.report.pageEjected = !c.feed;
    f.p.report.screenPaused = true;
    ReservePageLines(f.p, c.block, c.following);
    OutputChannel(f.p.report.channel).flush();
    EXPECT_EQ(f.os.printer.bytes, c.feed ? "\f" : "") << c.what;
    EXPECT_EQ(f.p.report.pageEjected, c.feed) << c.what;
    EXPECT_EQ(f.p.report.pageLinesUsed, c.usedAfter) << c.what;
    EXPECT_FALSE(f.p.report.screenPaused) << c.what;
  }
}

TEST(ReservePageLines, PageEjectStartsTheCountAgain) {
  ReportFixture f;
  f.printerOutput();
  OutputChannel(f.p.report.channel).text("x");
  f.p.report.pageLinesUsed = 50;
  PageEject(f.p);
  OutputChannel(f.p.report.channel).flush();
  EXPECT_EQ(f.os.printer.bytes, "x\f");  // no line end with it
  EXPECT_EQ(f.p.report.pageLinesUsed, 0);
}

// On the row above the last one the screen pauses with messages 5 and 172;
// the key whose upper-case form is message 171 stops the output.
TEST(ReservePageLines, ScreenPausesAboveTheLastRow) {
  const struct {
    const char* what;
    int row;
    const char* key;
    bool paused, aborted;
  } cases[] = {
      {"the stop key", 24, "s", true, true},
      {"another key goes on", 24, "x", true, false},
      {"higher rows do not pause", 23, nullptr, false, false},
  };
  for (const auto& c : cases) {
    ReportFixture f;
    f.screenOutput();
    f.p.messages.entries[171] = "S";
    f.p.screen.moveCursor(c.row, 1);
    f.p.screen.write("last line");
    f.p.screen.newLine();
    f.p.screen.moveCursor(c.row, 1);
    if (c.key) f.os.keys.press(c.key);
    f.p.report.pageEjected = true;
    ReservePageLines(f.p, 1, 0);
    EXPECT_EQ(f.p.report.screenPaused, c.paused) << c.what;
    EXPECT_EQ(f.p.report.outputAborted, c.aborted) << c.what;
    EXPECT_FALSE(f.p.report.pageEjected) << c.what;
    if (c.paused) {
      EXPECT_EQ(f.shownRow(25), "M5M172") << c.what;  // as the operator saw it at the key
      EXPECT_EQ(f.shownRow(c.row), "last line") << c.what;
      EXPECT_EQ(f.row(c.row), "") << c.what;  // then the screen is cleared
      EXPECT_EQ(f.p.screen.cursorRow(), 1) << c.what;
    } else {
      EXPECT_EQ(f.row(c.row), "last line") << c.what;
    }
  }
}

}  // namespace
}  // namespace qm

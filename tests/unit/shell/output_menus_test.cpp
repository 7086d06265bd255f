// The data output menu, the printer run and the output actions menu, driven
// by keys on the fakes: what reaches the printer, and where control goes.
#include <gtest/gtest.h>

#include <algorithm>

#include "config/setup_files.h"
#include "control.h"
#include "link/link.h"
#include "link/link_fixture.h"
#include "shell/menus.h"
#include "support/installed_files.h"
#include "support/program_fixture.h"
#include "shell/error_handler.h"

namespace qm {
namespace {

// A printer setup with start, end and condensed codes, 66 lines a page.
PrinterSetup CodedPrinter() {
  PrinterSetup s;
  s.printerTitle = "Office";
  s.printerStartCode = "027,064";  // ESC @
  s.printerEndCode = "012";
  s.printerEndCode2 = "007";
  s.condensedOnCode = "015";
  s.condensedOffCode = "018";
  return s;
}

struct OutputFixture : test::ProgramFixture {
  OutputFixture() {
    p.handler.errorHandler = ErrorHandler;
    p.messages.entries[171] = "S";
    // A data set in memory: three one-byte readings, 0.5 units per count.
    const auto block = test::OneByteBlock(3);
    std::copy(block.begin(), block.end(), p.data.configBlock.begin());
    CheckConfigBlock(p);
    DecodeConfigBlock(p);
    p.data.readings[0] = 10;
    p.data.readings[1] = 20;
    p.data.readings[2] = 30;
    p.data.dataSetName = "RUN1";
    printerFile(CodedPrinter());
  }
  void printerFile(const PrinterSetup& s, int count = 17) {
    os.files.files["SETUP.PRN"] = FormatPrinterSetup(s, count);
  }
  bool shows(const std::string& text) const {
    for (int r = 1; r <= p.screen.rows(); ++r)
      if (p.screen.rowText(r).find(text) != std::string::npos) return true;
    return false;
  }
  // Runs the menus from the data output menu until the key script ends; the
  // menu on screen then.
  int run() {
    try {
      RunMenus(p, kDataOutputMenu);
    } catch (const fake::ScriptExhausted&) {
    }
    return p.menu.currentMenu;
  }
};

TEST(PrinterRun, StartCodesBlankPageEjectAndEndCodesInTheirOrder) {
  const struct {
    const char* what;
    std::string answer;
    std::string bytes;
    int printableWidth;
  } cases[] = {
      {"condensed", "xy", "\x1b@\x0f \x0c\x0c\x07\x12", 136},
      // "N" leaves the condensed codes out, at both ends.
      {"normal pitch", "n", "\x1b@ \x0c\x0c\x07", 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OutputFixture f;
    f.os.keys.press("2" + c.answer + "\r09");
    EXPECT_EQ(f.run(), kMainMenu);
    EXPECT_EQ(f.os.printer.bytes, c.bytes);
    EXPECT_EQ(f.os.printer.openedPort, "LPT1:");
    EXPECT_FALSE(f.os.printer.isOpen());  // the main menu closes every channel
    EXPECT_EQ(f.p.report.printableWidth, c.printableWidth);
    EXPECT_EQ(f.p.report.pageLinesUsed, 0);  // the page eject starts a new page
    EXPECT_EQ(f.beeps(), c.answer == "xy" ? 2 : 1);  // the refused key, and message 158's signal
  }
}

TEST(PrinterRun, PageEjectShowsItsNoticeAndTheScreenRefusesKeyZero) {
  OutputFixture printing;
  printing.os.keys.press("2n\r0");
  EXPECT_EQ(printing.run(), kOutputMenu);
  EXPECT_EQ(printing.row(25), "M230");

  OutputFixture screen;
  screen.os.keys.press("30");
  EXPECT_EQ(screen.run(), kOutputMenu);
  EXPECT_EQ(screen.beeps(), 1);
  EXPECT_EQ(screen.os.printer.openedPort, "");
}

TEST(PrinterRun, LeavingWithEightReturnsToTheDataOutputMenu) {
  OutputFixture f;
  f.os.keys.press("2n\r8");
  EXPECT_EQ(f.run(), kDataOutputMenu);
  EXPECT_EQ(f.os.printer.bytes, "\x1b@ \x0c\x07");
  EXPECT_FALSE(f.os.printer.isOpen());
}

TEST(PrinterRun, TheRunIsOpenedWithTheDataSetAndTheProgramClocksDateAndTime) {
  OutputFixture f;
  f.p.clock.setDate(12, 20, 2026);
  f.p.clock.setTime(23, 59, 58);
  f.os.keys.press("2n\r");
  EXPECT_EQ(f.run(), kOutputMenu);
  EXPECT_EQ(f.os.printer.openedRun.dataSetName, "RUN1");
  EXPECT_EQ(f.os.printer.openedRun.date, "12-20-2026");
  EXPECT_EQ(f.os.printer.openedRun.time, "23:59:58");
}

// The file a run made is shown when the run ends, on the message row, by the
// menu that follows the output actions menu only.
TEST(PrinterRun, TheFileARunMadeIsShownOnTheMessageRowOfTheNextMenu) {
  const std::string path = "REPORTS/2025-12-20_04-26-40_RUN1.pdf";
  const std::string longName = "REPORTS/" + std::string(90, 'x') + ".pdf";
  const std::string longDir = "/srv/" + std::string(90, 'd') + "/" + path;
  const struct {
    const char* what;
    std::string keys;
    std::string made;
    int menu;
    std::string shown;
  } cases[] = {
      {"leaving with 8", "2n\r8", path, kDataOutputMenu, path},
      {"leaving with 9", "2n\r9", path, kMainMenu, path},
      {"a report printed first", "2n\r1" "8", path, kDataOutputMenu, path},
      {"the next menu clears it", "2n\r96", path, kDataOutputMenu, ""},
      {"a target that makes no file", "2n\r9", "", kMainMenu, ""},
      {"output to the screen", "39", path, kMainMenu, ""},
      {"a long path gives way in its middle", "2n\r9", longDir, kMainMenu, "/srv/.../" + path},
      {"a long name keeps its end", "2n\r9", longName, kMainMenu, "..." + std::string(72, 'x') + ".pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    OutputFixture f;
    f.os.printer.made = c.made;
    f.os.keys.press(c.keys);
    EXPECT_EQ(f.run(), c.menu);
    EXPECT_EQ(f.row(1), c.shown);
    EXPECT_EQ(f.row(25), "M12");  // the prompt where it always is, the cursor after it
    EXPECT_EQ(f.p.screen.cursorRow(), 25);
    if (!c.shown.empty()) {
      EXPECT_EQ(f.p.screen.at(1, 1).fg, f.p.setup.normalColour);
    }
  }
}

// A save shows where its file went on the message row of the data output
// menu that follows; the next menu key's screen goes without it.
TEST(DataOutputMenu, ASaveShowsItsFileOnceOnTheMessageRow) {
  const std::string notice = "C:\\DATA\\RUN5.DAT = /home/operator/qm/DATA/RUN5.DAT";
  const struct {
    const char* keys;
    int menu;
    std::string shown;
  } cases[] = {{"1run5\r", kDataOutputMenu, notice}, {"1run5\r4", kMainMenu, ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    OutputFixture f;
    f.p.dataPath = "DATA\\";
    f.os.keys.press(c.keys);
    EXPECT_EQ(f.run(), c.menu);
    EXPECT_EQ(f.row(1), c.shown);
    EXPECT_EQ(f.row(25), "M12");
    EXPECT_TRUE(f.p.menu.notice.empty());
  }
}

// Between two printed outputs two lines of paper; on a page that has no room
// for them a form feed instead, and the new page starts unused.
TEST(AfterOutput, FeedLinesOrANewPageBetweenPrintedOutputs) {
  const struct {
    int usedBefore;
    std::string tail;
    int usedAfter;
  } cases[] = {
      {0, "\n\r\n", 24},       // the 22 lines of the report and the two feed lines
      {60, "\x0c", 0},         // 60 + 22 > 66: the report starts a new page ...
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.usedBefore);
    OutputFixture f;
    f.p.report.pageLinesUsed = c.usedBefore;
    f.os.keys.press("2n\r1");
    EXPECT_EQ(f.run(), kOutputMenu);
    const std::string& bytes = f.os.printer.bytes;
    if (c.usedBefore == 0) {
      EXPECT_EQ(bytes.substr(bytes.size() - c.tail.size()), c.tail);
    } else {
      EXPECT_EQ(bytes.substr(3, 1), c.tail);  // ... right after the start codes and the blank
    }
    EXPECT_EQ(f.p.report.pageLinesUsed, c.usedBefore == 0 ? c.usedAfter : 24);
  }

  OutputFixture full;  // 65 of 66 lines used after the report: a form feed, not two feed lines
  full.p.report.pageLinesUsed = 43;
  full.os.keys.press("2n\r1");
  EXPECT_EQ(full.run(), kOutputMenu);
  EXPECT_EQ(full.os.printer.bytes.back(), '\x0c');
  EXPECT_EQ(full.p.report.pageLinesUsed, 0);
}

// The lines an earlier run used on the page carry over to a printer whose
// paper stays where it was; a run that makes a document of its own starts at
// the top of its first page.
TEST(PrinterRun, ARunOnNewPaperStartsAtTheTopOfItsFirstPage) {
  const struct {
    bool newPaper;
    int usedBefore;
    bool newPage;  // a form feed after the start codes and the blank
  } cases[] = {
      {false, 60, true},  // 60 + 22 > 66: the report starts a new page
      {true, 60, false},  // the report on the first page
      {true, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.newPaper << " " << c.usedBefore);
    OutputFixture f;
    f.os.printer.newPaper = c.newPaper;
    f.p.report.pageLinesUsed = c.usedBefore;
    f.os.keys.press("2n\r1");
    EXPECT_EQ(f.run(), kOutputMenu);
    const std::string& bytes = f.os.printer.bytes;
    EXPECT_EQ(bytes.substr(0, 3), "\x1b@ ");
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\x0c'), c.newPage ? 1 : 0);
    EXPECT_EQ(bytes[3] == '\x0c', c.newPage);
    EXPECT_EQ(f.p.report.pageLinesUsed, 24);  // the 22 lines of the report and the two feed lines
  }
}

TEST(AfterOutput, TheScreenWaitsForEnterBeforeTheMenuComesBack) {
  OutputFixture waiting;
  waiting.os.keys.press("31");
  EXPECT_EQ(waiting.run(), kOutputMenu);
  EXPECT_TRUE(waiting.shows("RUN1"));  // the report stays until Enter

  OutputFixture entered;
  entered.os.keys.press("31\r");
  EXPECT_EQ(entered.run(), kOutputMenu);
  EXPECT_EQ(entered.row(25), "M12");
  EXPECT_FALSE(entered.shows("RUN1"));
}

// An error inside a printed report abandons it: the handler closes the
// printer, so leaving the menu sends no end codes and raises nothing more.
TEST(PrinterRun, AnErrorAbandonsTheRunAndItsEndCodes) {
  for (const std::string keys : {"2n\r1", "2n\r19"}) {
    SCOPED_TRACE(keys);
    OutputFixture f;
    f.os.printer.failWrite = kOutOfPaper;
    f.os.printer.failWritesFrom = 1;  // the start codes go out, the report does not
    f.os.keys.press(keys);
    if (keys.back() == '1') {
      EXPECT_EQ(f.run(), kOutputMenu);
      EXPECT_EQ(f.row(1), "M47");
    } else {
      EXPECT_EQ(f.run(), kMainMenu);  // no error for the end codes of a closed printer
      EXPECT_EQ(f.os.printer.bytes, "\x1b@ ");
    }
  }
}

TEST(PrinterRun, AWrongItemCountNamesTheFileAndPrintsNothing) {
  OutputFixture f;
  f.printerFile(CodedPrinter(), 16);
  f.os.files.files["QM7ENG.TXT"] = test::LanguageFileText();
  f.p.setup.languageFile = "QM7ENG.TXT";
  f.os.keys.press("2");
  EXPECT_EQ(f.run(), kDataOutputMenu);
  EXPECT_EQ(f.row(1), "M108: SETUP.PRN");
  EXPECT_EQ(f.os.printer.openedPort, "");
}

// The file named in place of a missing SETUP.PRN is the one whose count is
// checked, and the one the message names.
TEST(PrinterRun, AWrongItemCountInTheFileChosenInsteadNamesThatFile) {
  OutputFixture f;
  f.os.files.files.erase("SETUP.PRN");
  f.os.files.files["OFFICE.PRN"] = FormatPrinterSetup(CodedPrinter(), 16);
  f.os.files.files["QM7ENG.TXT"] = test::LanguageFileText();
  f.p.setup.languageFile = "QM7ENG.TXT";
  f.os.keys.press("2office\r");
  EXPECT_EQ(f.run(), kDataOutputMenu);
  EXPECT_EQ(f.row(1), "M108: OFFICE.PRN");
  EXPECT_EQ(f.os.printer.openedPort, "");
}

// Without SETUP.PRN the operator picks another printer setup file from the
// list of those in the working directory; an empty answer gives up.
TEST(PrinterRun, AMissingPrinterSetupIsReplacedByOneFromTheList) {
  PrinterSetup office = CodedPrinter();
  office.printerStartCode = "033";
  OutputFixture listed;
  listed.os.files.files.erase("SETUP.PRN");
  listed.os.files.files["OFFICE.PRN"] = FormatPrinterSetup(office, 17);
  listed.os.keys.press("2");
  EXPECT_EQ(listed.run(), kDataOutputMenu);  // waiting at the list's prompt
  EXPECT_EQ(listed.row(25).substr(0, 4), "M229");
  EXPECT_TRUE(listed.shows("OFFICE  .PRN"));

  OutputFixture f;
  f.os.files.files.erase("SETUP.PRN");
  f.os.files.files["OFFICE.PRN"] = FormatPrinterSetup(office, 17);
  f.os.keys.press("2office.p\rn\r9");  // a typed extension is dropped
  EXPECT_EQ(f.run(), kMainMenu);
  EXPECT_EQ(f.os.printer.bytes, "! \x0c\x07");

  OutputFixture gaveUp;
  gaveUp.os.files.files.erase("SETUP.PRN");
  gaveUp.os.files.files["OFFICE.PRN"] = FormatPrinterSetup(office, 17);
  gaveUp.os.keys.press("2\r");
  EXPECT_EQ(gaveUp.run(), kDataOutputMenu);
  EXPECT_EQ(gaveUp.row(25), "M12");  // the data output menu, drawn afresh
  EXPECT_EQ(gaveUp.os.printer.openedPort, "");
}

// A printer setup file picked from the list with the moving keys is opened by
// the name it is listed under, one the name field could not take too.
TEST(PrinterRun, APickedPrinterSetupOpensTheListedFile) {
  PrinterSetup office = CodedPrinter();
  office.printerStartCode = "033";
  OutputFixture f;
  f.os.files.files.erase("SETUP.PRN");
  f.os.files.files["A.PRN"] = "";
  f.os.files.files["OFFICE.LASER1.PRN"] = FormatPrinterSetup(office, 17);
  f.os.keys.press("2");
  f.os.keys.pressKey(std::string("\0M", 2));  // the first name shown
  f.os.keys.pressKey(std::string("\0M", 2));  // the next
  f.os.keys.press("\rn\r9");
  EXPECT_EQ(f.run(), kMainMenu);
  EXPECT_EQ(f.os.printer.bytes, "! \x0c\x07");
}

TEST(OffsetScreen, AnOffsetTheReadingsCannotHoldIsRefusedWithItsReason) {
  OutputFixture refused;
  refused.p.messages.entries[240] = "too far";
  refused.os.keys.press("3799999\r");  // 199998 counts: far past 16 bits
  EXPECT_EQ(refused.run(), kOutputMenu);
  EXPECT_EQ(refused.row(25), "too far");
  EXPECT_EQ(refused.p.data.readings[0], 10);

  OutputFixture f;
  f.os.keys.press("3799999\r10\r");
  EXPECT_EQ(f.run(), kOutputMenu);
  EXPECT_EQ(f.row(25), "M12");  // accepted: the output menu again
  EXPECT_EQ(f.p.data.readings[0], 30);
  EXPECT_EQ(f.p.data.offsetValue, 10);
}

}  // namespace
}  // namespace qm

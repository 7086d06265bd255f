// A read from the instrument that was never saved is named above the exit
// question (main menu 8 and Ctrl-C) and on the next read's wake-up screen.
#include <gtest/gtest.h>

#include <string>

#include "data/data_file.h"
#include "link/link_fixture.h"
#include "messages/unsaved_read_text.h"
#include "platform/program_clock.h"
#include "shell/menus.h"
#include "unit/data/sample_data_set.h"

namespace qm {
namespace {

// The keys of a read from main menu 1 to the data output menu: the wake-up
// Enter, the completion Enter and the two identification texts kept.
const std::string kRead = "1\r\r\r\r";
constexpr const char* kLine = "The data read at 10:42:02 is not saved.";

struct UnsavedReadFixture : test::LinkFixture {
  UnsavedReadFixture() {
    p.messages.entries[180] = "Y";
    p.messages.entries[182] = "N";
    p.dataPath = p.setup.savedDataPath;
    os.clock.startSeconds = ProgramClock::toSeconds({2026, 12, 20, 10, 42, 0});
    instrument(test::OneByteBlock(3), {7, 0, 255});
  }
  // Runs the menus from the main menu on `keys` until they are used up (false)
  // or the program ends (true).
  bool run(const std::string& keys) {
    os.keys.press(keys);
    try {
      RunMenus(p, kMainMenu);
    } catch (const fake::ScriptExhausted&) {
      return false;
    } catch (const ProgramEnd&) {
      return true;
    }
    return false;
  }
};

// After a read, whichever way the question comes: the line stands above it,
// and after "no" the screen is the menu's again (drawn afresh after key 8, as
// it was after Ctrl-C).
TEST(UnsavedRead, TheExitQuestionNamesTheReadAndTheScreenComesBackAfterNo) {
  const struct {
    const char* what;
    std::string menu;  // from the data output menu to where the question is asked
    const char* ask;
  } ways[] = {{"main menu key 8", "4", "8"},
              {"Ctrl-C at the main menu", "4", "\x03"},
              {"Ctrl-C at the data output menu", "", "\x03"}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    UnsavedReadFixture asked;
    asked.run(kRead + way.menu + way.ask);
    EXPECT_EQ(asked.row(24), kLine);
    EXPECT_EQ(asked.row(25), "M179   Y   N");

    UnsavedReadFixture menu, declined;
    menu.run(kRead + way.menu);
    declined.run(kRead + way.menu + way.ask + "n");
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(declined.row(r), menu.row(r)) << r;

    UnsavedReadFixture confirmed;
    EXPECT_TRUE(confirmed.run(kRead + way.menu + way.ask + "y"));
  }
}

// Ctrl-C while the identification texts are asked: the data set is held.
TEST(UnsavedRead, CtrlCAtTheIdentificationQuestionsNamesTheRead) {
  UnsavedReadFixture f;
  f.run("1\r\r\x03");
  EXPECT_EQ(f.row(24), kLine);
  EXPECT_EQ(f.row(25), "M179   Y   N");
}

// The next read's wake-up screen names the read it replaces, above the Enter
// prompt and apart from the instruction. The old data set goes there: Ctrl-C
// at the wake-up leaves the line as it stands, and once that read has failed
// nothing is left to name.
TEST(UnsavedRead, TheNextWakeUpNamesTheReadItReplaces) {
  const std::string again = kRead + std::string("4") + "1";
  UnsavedReadFixture f;
  f.run(again);
  EXPECT_EQ(f.shownRow(10), std::string(17, ' ') + "M4");
  EXPECT_EQ(f.shownRow(24), kLine);
  EXPECT_EQ(f.shownRow(25), "M5");

  UnsavedReadFixture interrupted;
  interrupted.run(again + "\x03n");
  EXPECT_EQ(interrupted.row(24), kLine);
  EXPECT_EQ(interrupted.row(25), "M5");

  UnsavedReadFixture failed;  // the instrument has nothing more to send: a time-out
  failed.run(again + "\r\r" "8");
  EXPECT_EQ(failed.row(24), "");
  EXPECT_EQ(failed.row(25), "M179   Y   N");
}

// No read in memory, a read saved, a data set loaded over a read: no line
// above the question nor on the wake-up screen.
TEST(UnsavedRead, NoLineWithoutAnUnsavedRead) {
  const struct {
    const char* what;
    std::string keys;
  } cases[] = {
      {"no read at all", ""},
      {"the read saved", kRead + "1RUN1\r4"},
      {"a data set loaded over the read", kRead + "4" "2RUN9\r4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UnsavedReadFixture f;
    f.os.files.files["DATA\\RUN9.DAT"] = FormatDataFile(test::ThreeReadings());
    f.run(c.keys);
    for (const char* ask : {"8", "\x03"}) {
      f.run(ask);
      EXPECT_EQ(f.row(24), "") << ask;
      EXPECT_EQ(f.row(25), "M179   Y   N") << ask;
    }
    f.run("1");
    EXPECT_EQ(f.shownRow(24), "");
    EXPECT_EQ(f.shownRow(25), "M5");
  }
}

TEST(UnsavedRead, TheSaveThatFailsKeepsTheLine) {
  UnsavedReadFixture f;
  f.os.files.failingWrite = 1;
  f.os.files.failingWriteError = kDiskFull;
  f.run(kRead + "1RUN1\r");
  f.run("8");
  EXPECT_EQ(f.row(24), kLine);
}

TEST(UnsavedRead, TheLineIsInTheLanguageOfTheLanguageFile) {
  UnsavedReadFixture f;
  f.p.setup.languageFile = "QM7DEU.TXT";
  f.run(kRead + "4" "8");
  EXPECT_EQ(f.row(24), "Die um 10:42:02 gelesenen Daten sind nicht gespeichert.");
}

// Every language's line takes the time once and fits a prompt row.
TEST(UnsavedReadLine, EveryLanguageNamesTheTimeWithinSeventyNineColumns) {
  DataSet d;
  d.unsavedReadTime = "23:59:59";
  for (std::string_view code : kOwnTextLanguages) {
    const std::string file = "QM7" + std::string(code) + ".TXT";
    SCOPED_TRACE(file);
    const std::string line = UnsavedReadLine(d, file);
    EXPECT_LE(line.size(), 79u);
    EXPECT_NE(line.find("23:59:59"), std::string::npos);
    EXPECT_EQ(line.find('%'), std::string::npos);
    if (code != "ENG") {
      EXPECT_NE(line, UnsavedReadLine(d, "QM7ENG.TXT"));
    }
  }
  d.unsavedReadTime.clear();
  EXPECT_EQ(UnsavedReadLine(d, "QM7ENG.TXT"), "");
}

}  // namespace
}  // namespace qm

#include <gtest/gtest.h>

#include "control.h"
#include "shell/menus.h"
#include "support/program_fixture.h"
#include "shell/error_handler.h"

namespace qm {
namespace {

using std::chrono::milliseconds;

struct MenuFixture : test::ProgramFixture {
  MenuFixture() {
    p.messages.entries[180] = "Y";
    p.messages.entries[182] = "N";
    p.handler.errorHandler = ErrorHandler;
  }
  // Runs the menus from the main menu until the key script is used up or the program ends.
  bool runUntilScriptEnds() {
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

// A notice that a failing action left on screen stays only under the menu
// that was on screen when it was written; any other menu starts clean.
TEST(MenuEntry, KeepsANoticeOnlyForTheMenuItWasLeftUnder) {
  const struct {
    const char* what;
    bool keepScreen;
    int onScreen, entered;
    bool kept;
  } cases[] = {
      {"the same menu", true, kMainMenu, kMainMenu, true},
      {"the same data output menu", true, kDataOutputMenu, kDataOutputMenu, true},
      {"another menu", true, kDataOutputMenu, kMainMenu, false},
      {"no menu on screen yet", true, 0, kMainMenu, false},
      {"nothing to keep", false, kMainMenu, kMainMenu, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::ProgramFixture f;
    f.p.menu.keepScreen = c.keepScreen;
    f.p.menu.currentMenu = c.onScreen;
    f.p.screen.write("notice");
    MenuEntry(f.p, c.entered);
    EXPECT_EQ(f.row(1), c.kept ? "notice" : "");
    EXPECT_EQ(f.p.menu.currentMenu, c.entered);
    if (c.kept) {
      EXPECT_FALSE(f.p.menu.keepScreen);  // kept once: the next entry clears
    }
  }
}

TEST(MainMenu, KeysWithoutAnActionBeepAndLeaveTheMenuAsDrawn) {
  MenuFixture f;
  f.os.keys.press("9x");
  f.os.keys.pressKey(std::string("\0H", 2));
  f.os.keys.press("07");  // the service key followed by anything but 5 or 6
  EXPECT_FALSE(f.runUntilScriptEnds());
  EXPECT_EQ(f.beeps(), 4);
  EXPECT_EQ(f.row(25), "M12");
  EXPECT_FALSE(f.p.link.rawDumpOwed);
}

TEST(MainMenu, ServiceKeysSetTheRawDumpAndTheInversionAndReadTheInstrument) {
  for (const char* key : {"5", "6"}) {
    MenuFixture f;
    f.p.setup.invertReceivedBytes = key[0] == '5' ? 0 : -1;
    f.os.keys.press(std::string("0") + key + "\r\r");  // no instrument answers: the read times out
    EXPECT_FALSE(f.runUntilScriptEnds());
    EXPECT_EQ(f.os.serial.opens, 2);
    EXPECT_TRUE(f.p.link.rawDumpOwed);  // still set for the next read
    EXPECT_EQ(f.p.setup.invertReceivedBytes, key[0] == '5' ? -1 : 0);
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_EQ(f.row(25), "M12");
  }
}

TEST(MainMenu, KeySixWithoutADataSetBeepsAndDrawsTheMainMenuAgain) {
  MenuFixture f;
  f.os.keys.press("6");
  EXPECT_FALSE(f.runUntilScriptEnds());
  EXPECT_EQ(f.beeps(), 1);
  EXPECT_EQ(f.p.menu.currentMenu, kMainMenu);
  EXPECT_EQ(f.row(25), "M12");
}

TEST(MainMenu, ShellPausesThenRunsTheInterpreterAndDiscardsKeysTypedMeanwhile) {
  MenuFixture f;
  std::string rowTenBeforeShell;
  f.os.shell.onRun = [&] { rowTenBeforeShell = f.row(10); };
  f.os.keys.press("7");
  f.os.keys.keyAfter(milliseconds{1000}, "9");  // typed during the pause: discarded
  EXPECT_FALSE(f.runUntilScriptEnds());
  EXPECT_EQ(f.os.shell.runs, 1);
  EXPECT_EQ(rowTenBeforeShell, "");  // the screen is cleared before the shell starts
  EXPECT_EQ(f.beeps(), 1);           // the signal before the pause, none for the discarded key
  EXPECT_GE(f.os.clock.now.count(), 3000);
  EXPECT_EQ(f.row(25), "M12");
}

// A damaged setup's warning tone too low to sound: the exit question's signal
// is reported once, and the question can be answered after that.
TEST(ExitProgram, ATooLowWarningToneIsReportedOnceAndTheQuestionAnsweredThen) {
  MenuFixture f;
  f.p.menu.currentMenu = kMainMenu;
  f.p.setup.beepTone = {30, 80, 30, 80};
  f.os.keys.press("8");
  EXPECT_FALSE(f.runUntilScriptEnds());
  EXPECT_EQ(f.row(1), "M43");  // the request that cannot be carried out
  EXPECT_EQ(f.row(25), "M12");

  f.os.keys.press("8y");
  EXPECT_TRUE(f.runUntilScriptEnds());
  EXPECT_TRUE(f.os.speaker.tones.empty());
}

TEST(ExitProgram, AsksAndIgnoresOtherKeysAndLowerCaseAnswersCount) {
  MenuFixture f;
  f.os.keys.press("8qn");  // q is ignored silently; n declines
  EXPECT_FALSE(f.runUntilScriptEnds());
  EXPECT_EQ(f.beeps(), 1);
  EXPECT_EQ(f.row(25), "M12");  // the menu is drawn afresh
  EXPECT_TRUE(f.os.files.writes.empty());


  MenuFixture asked;
  asked.os.keys.press("8");
  EXPECT_FALSE(asked.runUntilScriptEnds());
  EXPECT_EQ(asked.row(25), "M179   Y   N");

  MenuFixture confirmed;
  confirmed.os.keys.press("8y");
  EXPECT_TRUE(confirmed.runUntilScriptEnds());
  EXPECT_EQ(confirmed.os.files.writes, std::vector<std::string>{"SETUP.PGM"});
}

TEST(ExitProgram, ASetupThatCannotBeWrittenIsReportedAndTheNextExitLeavesAllTheSame) {
  const struct {
    int error;
    std::string row1;
  } cases[] = {
      {70, "M53 CM54"},  // write-protected: the drive of SETUP.PGM, the working directory's
      {61, "M51"},       // disk full
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    MenuFixture f;
    f.p.menu.currentMenu = kMainMenu;
    f.os.files.files["SETUP.PGM"] = "the old setup";
    f.os.files.failWrite["SETUP.PGM"] = c.error;
    f.os.keys.press("8y");
    EXPECT_FALSE(f.runUntilScriptEnds());  // back at the main menu, not trapped in the exit
    EXPECT_EQ(f.row(1), c.row1);
    EXPECT_EQ(f.row(25), "M12");

    f.os.keys.press("8y");
    EXPECT_TRUE(f.runUntilScriptEnds());
    EXPECT_EQ(f.os.files.files["SETUP.PGM"], "the old setup");
  }
}

TEST(ExitProgram, TheExitAfterAFailedWriteTriesOnceMore) {
  MenuFixture f;
  f.os.files.failWrite["SETUP.PGM"] = 70;
  f.os.shell.onRun = [&] { f.os.files.failWrite.clear(); };  // the operator mends the disk
  f.os.keys.press("8y7");
  f.os.keys.keyAfter(milliseconds{4000}, "8");
  f.os.keys.press("y");
  EXPECT_TRUE(f.runUntilScriptEnds());
  EXPECT_EQ(f.os.files.writes, std::vector<std::string>{"SETUP.PGM"});
  EXPECT_EQ(f.os.files.files.count("SETUP.PGM"), 1u);
}

// Ctrl-C at any menu asks the exit question: declined, the menu is as it was
// and takes its next key; confirmed, the program ends as key 8 ends it.
TEST(CtrlC, AtAMenuAsksTheExitQuestion) {
  MenuFixture drawn;
  EXPECT_FALSE(drawn.runUntilScriptEnds());

  MenuFixture declined;
  declined.os.keys.press("\x03n");
  EXPECT_FALSE(declined.runUntilScriptEnds());
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(declined.row(r), drawn.row(r)) << r;
  EXPECT_EQ(declined.beeps(), 1);
  EXPECT_TRUE(declined.os.files.writes.empty());

  // The menu's next key after "no" is its own: key 8 asks again.
  for (const char* keys : {"\x03y", "5\x03y", "\x03n8y"}) {
    SCOPED_TRACE(keys);
    MenuFixture confirmed;
    confirmed.os.keys.press(keys);
    EXPECT_TRUE(confirmed.runUntilScriptEnds());
    EXPECT_EQ(confirmed.os.files.writes, std::vector<std::string>{"SETUP.PGM"});
  }
}

// A setup that cannot be written is reported above the main menu, whichever
// menu the question was asked at; the next exit ends whether or not it can.
TEST(CtrlC, AFailedWriteIsReportedAndTheMainMenuFollows) {
  MenuFixture f;
  f.os.files.files["SETUP.PGM"] = "the old setup";
  f.os.files.failWrite["SETUP.PGM"] = 61;
  f.os.keys.press("5\x03y");
  EXPECT_FALSE(f.runUntilScriptEnds());
  EXPECT_EQ(f.row(1), "M51");
  EXPECT_EQ(f.row(25), "M12");
  EXPECT_EQ(f.p.menu.currentMenu, kMainMenu);

  f.os.keys.press("\x03y");
  EXPECT_TRUE(f.runUntilScriptEnds());
  EXPECT_EQ(f.os.files.files["SETUP.PGM"], "the old setup");
}

}  // namespace
}  // namespace qm

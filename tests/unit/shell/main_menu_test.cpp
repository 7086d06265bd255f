#include <gtest/gtest.h>

#include "shell/control.h"
#include "shell/menus.h"
#include "support/program_fixture.h"

namespace qm {
namespace {

using std::chrono::milliseconds;

struct MenuFixture : test::ProgramFixture {
  MenuFixture() {
    p.messages.entries[180] = "Y";
    p.messages.entries[182] = "N";
    p.mainHandlerInstalled = true;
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

TEST(MainMenu, KeysWithoutAnActionBeepAndLeaveTheMenuAsDrawn) {
  MenuFixture f;
  f.os.keys.press("9x");
  f.os.keys.pressKey(std::string("\0H", 2));
  f.os.keys.press("07");  // the service key followed by anything but 5 or 6
  EXPECT_FALSE(f.runUntilScriptEnds());
  EXPECT_EQ(f.beeps(), 4);
  EXPECT_EQ(f.row(25), "M12");
  EXPECT_FALSE(f.p.rawDumpMode);
}

TEST(MainMenu, ServiceKeysSetTheRawDumpAndTheInversionAndReadTheInstrument) {
  for (const char* key : {"5", "6"}) {
    MenuFixture f;
    f.p.setup.invertReceivedBytes = key[0] == '5' ? 0 : -1;
    f.os.keys.press(std::string("0") + key + "\r\r");  // no instrument answers: the read times out
    EXPECT_FALSE(f.runUntilScriptEnds());
    EXPECT_EQ(f.os.serial.opens, 2);
    EXPECT_TRUE(f.p.rawDumpMode);  // still set for the next read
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
  EXPECT_EQ(f.p.currentMenu, kMainMenu);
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

}  // namespace
}  // namespace qm

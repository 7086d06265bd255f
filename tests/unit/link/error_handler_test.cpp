/*
 * Calls ErrorHandler, NestedErrorHandler and WithRecovery directly on a program state set up by
 * hand, so the recovery rules are checked without running the steps that fail. An error has two
 * ways out of the handler: it throws a MenuTransfer that leads into a menu, or it returns a Resume
 * value that tells the failed step to try again or to go on. HandlerFixture turns both into a bool
 * and a stored result. Screen texts are expected in the form M43, which stands for message 43 of
 * the test language file.
 */
#include "control.h"

#include <gtest/gtest.h>

#include <optional>

#include "shell/menus.h"
#include "support/installed_files.h"
#include "support/program_fixture.h"

namespace qm {
namespace {

using test::ProgramFixture;

// The state is that of a session under way: main handler installed, a menu current, a data set in
// memory. The file name carries no drive, so a message that names one has to find it elsewhere.
struct HandlerFixture : ProgramFixture {
  HandlerFixture() {
    p.mainHandlerInstalled = true;
    p.currentMenu = kOutputMenu;
    p.currentFileName = "DATA\\RUN1.DAT";
    p.dataPath = "DATA\\";
    p.dataDriveLetter = "C";
    p.data.dataSetName = "RUN1";
    p.setup.comPort = "COM1:";
    p.setup.baudRate = "9600";
    // The long form, because the rule for error 64 shortens it and has nothing left to fall back
    // to once it is plain.
    p.comOpenString = "COM1:9600,N,8,1,DS,CD,CS100";
    os.files.files["QM7ENG.TXT"] = test::LanguageFileText();
  }
  // Runs the handler; true when it ended by entering a menu, else `resumed`
  // says how the failed step goes on.
  bool handle(int number, int location = 0, Step step = Step::None) {
    try {
      // A RunTimeError thrown by the handler itself is not caught here and reaches the test; the
      // test of a failure inside a recovery depends on that.
      resumed = ErrorHandler(p, RunTimeError(static_cast<ErrorNumber>(number), location), step);
      return false;
    } catch (const MenuTransfer& to) {
      transfer = to;
      return true;
    }
  }
  // Belongs to the last call that returned true; a call that returns false leaves it as it was.
  MenuTransfer transfer{};
  Resume resumed{};
};

// An empty string in rows demands a blank row, while rows past the end of the list are not
// checked.
struct Rule {
  int number, location;
  Step step;
  std::vector<std::string> rows;  // from row 1
};

// The step counts as well as the number: error 24 adds three rows at the wake-up, and error 53
// leaves out the file name when a data file is being chosen.
TEST(ErrorHandler, ReportsEachErrorAndEntersTheCurrentMenu) {
  const Rule rules[] = {
      {5, 1, Step::None, {"M43"}},
      {11, 1, Step::None, {"M44"}},
      {24, 123, Step::WakeUp, {"M45 123", "M66", "M67", "M68"}},
      {24, 7, Step::None, {"M45 7", ""}},
      {25, 9, Step::None, {"M46 9"}},
      {27, 1, Step::None, {"M47"}},
      {53, 1, Step::DataFileChoice, {"M48"}},
      {53, 1, Step::None, {"M49 DATA\\RUN1.DAT"}},
      {57, 3, Step::None, {"M50 3"}},
      {61, 1, Step::None, {"M51", "", "M60"}},
      {67, 1, Step::None, {"M51", "", "M60"}},
      {64, 1, Step::None, {"M52", "", "M60"}},
      {68, 5, Step::None, {"M187  5"}},
      {70, 1, Step::None, {"M53 CM54"}},
      {71, 1, Step::None, {"M53CM55"}},
      {72, 1, Step::None, {"M56"}},
      {76, 1, Step::None, {"M233 DATA\\"}},
      {6, 77, Step::None, {"M58 6 M59 77", "M63"}},
  };
  for (const Rule& r : rules) {
    SCOPED_TRACE(r.number);
    HandlerFixture f;
    // Opened first, so that finding it closed afterwards shows that the handler closed it.
    f.os.printer.open("LPT1:");
    ASSERT_TRUE(f.handle(r.number, r.location, r.step));
    for (size_t i = 0; i < r.rows.size(); ++i) EXPECT_EQ(f.row(static_cast<int>(i) + 1), r.rows[i]);
    EXPECT_EQ(f.transfer.menu, kOutputMenu);
    EXPECT_TRUE(f.p.keepScreen);
    EXPECT_FALSE(f.p.handlingError);
    EXPECT_FALSE(f.os.printer.isOpen());
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_EQ(f.p.data.dataSetName, "RUN1");  // the data set in memory stays on offer
  }
}

// A drive in the failed file's name wins and is shown in upper case, so a: gives A; a name without
// one gives C here.
TEST(ErrorHandler, WriteProtectedAndNotReadyNameTheDriveOfTheFailedFile) {
  const struct {
    const char* file;
    int number;
    const char* row;
  } cases[] = {
      {"SETUP.PGM", 70, "M53 CM54"},  // no drive in the name: the working directory's
      {"a:\\DATA\\RUN1.DAT", 70, "M53 AM54"},
      {"D:RUN1.DAT", 71, "M53DM55"},
      {"DATA\\RUN1.DAT", 71, "M53CM55"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    HandlerFixture f;
    f.p.currentFileName = c.file;
    f.p.dataDriveLetter = "";  // the data drive screen has not been used
    ASSERT_TRUE(f.handle(c.number));
    EXPECT_EQ(f.row(1), c.row);
    // The letter found for the message is not stored as the data drive.
    EXPECT_EQ(f.p.dataDriveLetter, "");
  }
}

TEST(ErrorHandler, RetryRulesReturnToTheFailingStep) {
  HandlerFixture f;
  // Without a step, error 5 enters the menu; while the date or time is being set it beeps and asks
  // for another try.
  EXPECT_FALSE(f.handle(5, 1, Step::SettingDate));
  EXPECT_EQ(f.resumed, Resume::TryAgain);
  EXPECT_FALSE(f.handle(5, 1, Step::SettingTime));
  EXPECT_EQ(f.resumed, Resume::TryAgain);
  EXPECT_EQ(f.beeps(), 2);
  EXPECT_FALSE(f.handle(53, 1, Step::SaveCheck));
  EXPECT_EQ(f.resumed, Resume::GoOn);  // the save creates the file
  EXPECT_EQ(f.row(1), "");

  // The refused serial open text falls back once; a refused fallback is reported.
  EXPECT_FALSE(f.handle(64, 1, Step::WakeUp));
  EXPECT_EQ(f.resumed, Resume::TryAgain);
  EXPECT_EQ(f.p.comOpenString, "COM1:9600,N,8,1");
  // The call before has already shortened the open text, so the order of these two calls matters.
  EXPECT_TRUE(f.handle(64, 1, Step::WakeUp));
  EXPECT_EQ(f.row(1), "M52");
}

TEST(ErrorHandler, MissingLanguageFileFallsBackToTheLanguageInUse) {
  HandlerFixture f;
  f.p.setup.languageFile = "QM7ENG.TXT";
  f.p.currentFileName = "QM7FRN.TXT";
  EXPECT_FALSE(f.handle(53, 1, Step::OpeningLanguageFile));
  EXPECT_EQ(f.resumed, Resume::TryAgain);
  // The name is swapped before the answer, so that another try opens the file in use instead of
  // failing on the same one.
  EXPECT_EQ(f.p.currentFileName, "QM7ENG.TXT");
  EXPECT_EQ(f.row(25), "M57");
  EXPECT_EQ(f.os.clock.now.count(), 100 + 1000);  // the Beep, then a second
}

TEST(ErrorHandler, BadCountReloadsTheLanguageInUseAndNamesTheFile) {
  HandlerFixture f;
  f.p.setup.languageFile = "QM7ENG.TXT";
  // Spoiled beforehand: M108 on the screen then proves that the reload came before the message was
  // put together.
  f.p.messages.entries[108] = "garbled";
  f.p.currentFileName = "SETUP.PRN";
  ASSERT_TRUE(f.handle(80));
  EXPECT_EQ(f.row(1), "M108: SETUP.PRN");
}

TEST(ErrorHandler, ExitEntersTheDataOutputMenuAfterItsCheckAndOtherwiseTheMainMenu) {
  HandlerFixture f;
  f.p.currentMenu = kDataOutputMenu;
  ASSERT_TRUE(f.handle(72));
  EXPECT_EQ(f.transfer.menu, kDataOutputMenu);
  EXPECT_TRUE(f.transfer.afterDataCheck);
  // With no current menu to go back to, the main menu is entered.
  f.p.currentMenu = 0;
  ASSERT_TRUE(f.handle(72));
  EXPECT_EQ(f.transfer.menu, kMainMenu);
}

TEST(ErrorHandler, TheMenuIsDrawnOverTheKeptMessage) {
  HandlerFixture f;
  f.p.currentMenu = kMainMenu;
  ASSERT_TRUE(f.handle(72));
  // No key is scripted, so RunMenus draws the menu and stops with this exception when it wants
  // one. keepScreen spares the message for this one drawing and is off again afterwards.
  EXPECT_THROW(RunMenus(f.p, f.transfer.menu), fake::ScriptExhausted);  // at the menu key
  EXPECT_EQ(f.row(1), "M56");
  EXPECT_EQ(f.row(25), "M12");
  EXPECT_FALSE(f.p.keepScreen);
}

TEST(ErrorHandler, AFailureInsideARecoveryGivesTheGeneralReportAndTheMainMenu) {
  HandlerFixture f;
  f.p.setup.languageFile = "QM7ENG.TXT";
  f.os.files.files["QM7ENG.TXT"] = "bad\r\n";  // the reload for error 80 fails too
  f.p.currentFileName = "SETUP.PRN";
  try {
    f.handle(80);
    FAIL() << "the failed reload was not reported";
  } catch (const RunTimeError& nested) {
    // Were the flag still set, WithRecovery would pass later errors on unhandled.
    EXPECT_FALSE(f.p.handlingError);
    try {
      NestedErrorHandler(f.p, nested);
    } catch (const MenuTransfer& to) {
      EXPECT_EQ(to.menu, kMainMenu);
    }
  }
  EXPECT_EQ(f.row(1), "M58 80 M59 0");
  EXPECT_EQ(f.row(2), "M63");
}

TEST(WithRecovery, TheHandlersAnswerDecidesHowTheStepGoesOn) {
  HandlerFixture f;
  int runs = 0;
  // Another try: the step runs until it succeeds.
  WithRecovery(f.p, Step::SettingDate, 1, [&] {
    if (++runs < 3) throw RunTimeError(kRefusedRequest);
  });
  EXPECT_EQ(runs, 3);
  // Going on past the step: it is not run again, and a result is empty.
  runs = 0;
  // The return type is spelled out because the body only throws and would otherwise be deduced as
  // void.
  const std::optional<int> found = WithRecovery(f.p, Step::SaveCheck, 1, [&]() -> std::optional<int> {
    ++runs;
    throw RunTimeError(kFileNotFound);
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(found, std::nullopt);
}

TEST(WithRecovery, ErrorsPassOnWhileARuleRunsAndBeforeTheHandlerIsInstalled) {
  // Each pass leaves one reason to pass the error on: first a rule in progress with the handler
  // installed, then no handler and no rule in progress.
  for (const bool duringARule : {true, false}) {
    SCOPED_TRACE(duringARule ? "during a rule" : "at start-up");
    HandlerFixture f;
    f.p.handlingError = duringARule;
    f.p.mainHandlerInstalled = duringARule;
    try {
      WithRecovery(f.p, Step::None, 7, [] { throw RunTimeError(kDiskMediaError); });
      FAIL() << "the error did not reach the caller";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, kDiskMediaError);
      EXPECT_EQ(e.location, 0) << "not handled here, so not placed here";
    }
    EXPECT_EQ(f.row(1), "") << "no rule ran";
  }
}

}  // namespace
}  // namespace qm

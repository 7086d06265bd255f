#include "control.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/data_file.h"
#include "screens/data_files.h"
#include "platform/linux/linux_serial.h"
#include "shell/menus.h"
#include "support/installed_files.h"
#include "support/program_fixture.h"
#include "ui/console.h"
#include "unit/data/sample_data_set.h"
#include "shell/error_handler.h"

namespace qm {
namespace {

using test::ProgramFixture;

struct HandlerFixture : ProgramFixture {
  HandlerFixture() {
    p.handler.errorHandler = ErrorHandler;
    p.menu.currentMenu = kOutputMenu;
    p.dataPath = "DATA\\";
    p.data.dataSetName = "RUN1";
    p.setup.comPort = "COM1:";
    p.setup.baudRate = "9600";
    p.comOpenString = "COM1:9600,N,8,1,DS,CD,CS100";
    os.files.files["QM7ENG.TXT"] = test::LanguageFileText();
  }
  // Runs the handler; true when it ended by entering a menu, else `resumed`
  // says how the failed step goes on.
  bool handle(int number, int location = 0, Step step = Step::None) {
    return handle(RunTimeError(static_cast<ErrorNumber>(number), location), step);
  }
  bool handle(const RunTimeError& error, Step step) {
    RunTimeError concerning = error;
    if (concerning.fileName.empty()) concerning.fileName = file;
    try {
      // The wake-up hands the read's serial open text, every other step its own.
      resumed = ErrorHandler(p, concerning, step, step == Step::WakeUp ? p.comOpenString : opened);
      return false;
    } catch (const MenuTransfer& to) {
      transfer = to;
      return true;
    }
  }
  // Runs `step` as the program does, its run-time errors handled as errors at
  // `location`; true when the handler ended it by entering a menu.
  template <class F>
  bool recover(int location, Step step, F&& f) {
    try {
      WithRecovery(p, step, location, f);
      return false;
    } catch (const MenuTransfer& to) {
      transfer = to;
      return true;
    }
  }
  MenuTransfer transfer{};
  Resume resumed{};
  std::string file = "DATA\\RUN1.DAT";  // the file the handled errors concern
  std::string opened;                    // what the failed step opens
};

struct Rule {
  int number, location;
  Step step;
  std::vector<std::string> rows;  // from row 1
};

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
    f.os.printer.open("LPT1:");
    ASSERT_TRUE(f.handle(r.number, r.location, r.step));
    for (size_t i = 0; i < r.rows.size(); ++i) EXPECT_EQ(f.row(static_cast<int>(i) + 1), r.rows[i]);
    EXPECT_EQ(f.transfer.menu, kOutputMenu);
    EXPECT_TRUE(f.p.menu.keepScreen);
    EXPECT_FALSE(f.p.handler.handlingError);
    EXPECT_FALSE(f.os.printer.isOpen());
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_EQ(f.p.data.dataSetName, "RUN1");  // the data set in memory stays on offer
  }
}

// The computer's own line goes under the rule's lines, in the normal colour,
// and leaves every line of the rule as it was. Under the four lines of the
// wake-up time-out a menu's band would cover it: it takes the row above the
// bottom row.
TEST(ErrorHandler, TheDetailGoesUnderTheRulesLinesInTheNormalColour) {
  const Rule rules[] = {
      {68, 501, Step::None, {"M187  501"}},
      {53, 1, Step::None, {"M49 DATA\\RUN1.DAT"}},
      {57, 3, Step::None, {"M50 3"}},
      {61, 1, Step::None, {"M51", "", "M60"}},
      {64, 1, Step::None, {"M52", "", "M60"}},
      {70, 1, Step::None, {"M53 CM54"}},
      {76, 1, Step::None, {"M233 DATA\\"}},
      {80, 1, Step::None, {"M108: DATA\\RUN1.DAT"}},
      {62, 0, Step::None, {"M58 62 M59 0", "M63"}},
      {24, 123, Step::WakeUp, {"M45 123", "M66", "M67", "M68"}},
  };
  const std::string detail = "COM2 = /dev/ttyS1: no such device";
  for (const Rule& r : rules) {
    SCOPED_TRACE(r.number);
    HandlerFixture f;
    f.p.setup.languageFile = "QM7ENG.TXT";
    f.p.setup.highlightColour = 14;
    SetColour(f.p, kHighlight);
    RunTimeError e(static_cast<ErrorNumber>(r.number), r.location);
    e.detail = detail;
    ASSERT_TRUE(f.handle(e, r.step));

    const int lines = static_cast<int>(r.rows.size());
    const int detailRow = lines + 1 < f.p.layout.topRow ? lines + 1 : f.p.layout.bottomRow - 1;
    for (int row = 1; row <= f.p.layout.bottomRow; ++row) {
      const std::string expected = row <= lines ? r.rows[static_cast<size_t>(row - 1)] : row == detailRow ? detail : "";
      EXPECT_EQ(f.row(row), expected) << "row " << row;
    }
    EXPECT_EQ(f.p.screen.at(1, 1).fg, 14) << "the rule's own lines keep their colour";
    EXPECT_EQ(f.p.screen.at(detailRow, 1).fg, f.p.setup.normalColour);
  }
}

// A line longer than the screen stays before the last column, so nothing
// wraps onto the row below: a long host name gives way in its middle, the
// port, the host's last part and the reason stay; a detail of the program's
// own is cut. A rule that tries the step again shows none.
TEST(ErrorHandler, TheDetailNeverReachesTheLastColumnNorARetry) {
  HandlerFixture f;
  RunTimeError e(kDeviceUnavailable, Reason::NoSuchDevice);
  e.knownAs = "COM1";
  e.hostName = "/dev/serial/by-id/" + std::string(100, 'x') + "/tty0";
  ASSERT_TRUE(f.handle(e, Step::None));
  EXPECT_EQ(f.row(2), "COM1 = /dev/serial/by-id/.../tty0: no such device");
  EXPECT_EQ(f.row(3), "");

  HandlerFixture own;
  const std::string longDetail = "C:\\DATA\\RUN1.DAT, line 52: " + std::string(100, 'x');
  ASSERT_TRUE(own.handle(RunTimeError(kBadDataFile, longDetail), Step::None));
  EXPECT_EQ(own.row(2), longDetail.substr(0, 79));
  EXPECT_EQ(own.p.screen.at(2, 80).ch, ' ');

  HandlerFixture retry;
  EXPECT_FALSE(retry.handle(RunTimeError(kFileNotFound, "DATA\\NEW.DAT = DATA/NEW.DAT: no such file"), Step::SaveCheck));
  EXPECT_EQ(retry.row(1), "");
}

// The reason is worded in the language in use: German with QM7DEU.TXT.
TEST(ErrorHandler, TheReasonIsInTheOperatorsLanguage) {
  HandlerFixture f;
  f.p.setup.languageFile = "QM7DEU.TXT";
  f.os.files.files["QM7DEU.TXT"] = test::LanguageFileText();
  RunTimeError e(kOutOfPaper, Reason::NoSpaceLeft);
  e.knownAs = "LPT1";
  e.hostName = "/dev/full";
  ASSERT_TRUE(f.handle(e, Step::None));
  EXPECT_EQ(f.row(2), "LPT1 = /dev/full: kein Platz mehr auf dem Ger\x84t");
}

// The device map sends COM2 to a device that is not there: the report of the
// wake-up's opening and, under it, the port, its device and why.
TEST(ErrorHandler, AMissingDeviceIsNamedUnderItsReport) {
  HandlerFixture f;
  DeviceMap devices;
  devices.com[2] = "/dev/qm-no-such-tty";
  host::LinuxSerialPort port(devices, "/nonexistent");
  ASSERT_TRUE(f.recover(501, Step::WakeUp, [&] { port.open("COM2:9600,N,8,1"); }));
  EXPECT_EQ(f.row(1), "M187  501");
  EXPECT_EQ(f.row(2), "COM2 = /dev/qm-no-such-tty: no such device");
}

// A data file that ends before the readings its block announces: the general
// report, the file and the line under it, and the data set in memory stays.
TEST(ErrorHandler, ATruncatedDataFileIsNamedWithTheLineAtFault) {
  HandlerFixture f;
  DataSet announcing = test::ThreeReadings();
  announcing.configBlock[32] = announcing.configBlock[33] = 255;
  f.os.files.files["DATA\\RUN7.DAT"] = FormatDataFile(announcing);
  ASSERT_TRUE(f.recover(0, Step::None, [&] { LoadDataSet(f.p, "RUN7"); }));
  EXPECT_EQ(f.row(1), "M58 62 M59 0");
  EXPECT_EQ(f.row(2), "M63");
  EXPECT_EQ(f.row(3), "DATA\\RUN7.DAT, line 43: the file ends before its 65535 readings");
  EXPECT_EQ(f.p.data.dataSetName, "RUN1");
}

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
    f.file = c.file;
    f.p.dataPath = "E:\\LOGS\\";  // the data directory's drive is not the one named
    ASSERT_TRUE(f.handle(c.number));
    EXPECT_EQ(f.row(1), c.row);
  }
}

TEST(ErrorHandler, RetryRulesReturnToTheFailingStep) {
  HandlerFixture f;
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
  EXPECT_TRUE(f.handle(64, 1, Step::WakeUp));
  EXPECT_EQ(f.row(1), "M52");
}

TEST(ErrorHandler, MissingLanguageFileFallsBackToTheLanguageInUse) {
  HandlerFixture f;
  f.p.setup.languageFile = "QM7ENG.TXT";
  f.opened = "QM7FRN.TXT";
  EXPECT_FALSE(f.handle(53, 1, Step::OpeningLanguageFile));
  EXPECT_EQ(f.resumed, Resume::TryAgain);
  EXPECT_EQ(f.opened, "QM7ENG.TXT");
  EXPECT_EQ(f.row(25), "M57");
  EXPECT_EQ(f.os.clock.now.count(), 100 + 1000);  // the Beep, then a second
}

TEST(ErrorHandler, BadCountReloadsTheLanguageInUseAndNamesTheFile) {
  HandlerFixture f;
  f.p.setup.languageFile = "QM7ENG.TXT";
  f.p.messages.entries[108] = "garbled";
  f.file = "SETUP.PRN";
  ASSERT_TRUE(f.handle(80));
  EXPECT_EQ(f.row(1), "M108: SETUP.PRN");
}

TEST(ErrorHandler, ExitEntersTheDataOutputMenuAfterItsCheckAndOtherwiseTheMainMenu) {
  HandlerFixture f;
  f.p.menu.currentMenu = kDataOutputMenu;
  ASSERT_TRUE(f.handle(72));
  EXPECT_EQ(f.transfer.menu, kDataOutputMenu);
  EXPECT_TRUE(f.transfer.afterDataCheck);
  f.p.menu.currentMenu = 0;
  ASSERT_TRUE(f.handle(72));
  EXPECT_EQ(f.transfer.menu, kMainMenu);
}

TEST(ErrorHandler, TheMenuIsDrawnOverTheKeptMessage) {
  HandlerFixture f;
  f.p.menu.currentMenu = kMainMenu;
  ASSERT_TRUE(f.handle(72));
  EXPECT_THROW(RunMenus(f.p, f.transfer.menu), fake::ScriptExhausted);  // at the menu key
  EXPECT_EQ(f.row(1), "M56");
  EXPECT_EQ(f.row(25), "M12");
  EXPECT_FALSE(f.p.menu.keepScreen);
}

TEST(ErrorHandler, AFailureInsideARecoveryGivesTheGeneralReportAndTheMainMenu) {
  HandlerFixture f;
  f.p.setup.languageFile = "QM7ENG.TXT";
  f.os.files.files["QM7ENG.TXT"] = "bad\r\n";  // the reload for error 80 fails too
  f.file = "SETUP.PRN";
  try {
    f.handle(80);
    FAIL() << "the failed reload was not reported";
  } catch (const RunTimeError& nested) {
    EXPECT_FALSE(f.p.handler.handlingError);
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
  const std::optional<int> found = WithRecovery(f.p, Step::SaveCheck, 1, [&]() -> std::optional<int> {
    ++runs;
    throw RunTimeError(kFileNotFound);
  });
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(found, std::nullopt);
}

TEST(WithRecovery, ErrorsPassOnWhileARuleRunsAndBeforeTheHandlerIsInstalled) {
  for (const bool duringARule : {true, false}) {
    SCOPED_TRACE(duringARule ? "during a rule" : "at start-up");
    HandlerFixture f;
    f.p.handler.handlingError = duringARule;
    f.p.handler.errorHandler = duringARule ? ErrorHandler : nullptr;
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

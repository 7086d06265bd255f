// The setup menu driven by keys on the fakes: when SETUP.PGM is written, the
// export of a stored data set, and settings that take effect at once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "config/setup_files.h"
#include "control.h"
#include "data/data_file.h"
#include "screens/data_files.h"
#include "data/dataset.h"
#include "data/export_file.h"
#include "messages/language_loader.h"
#include "shell/menus.h"
#include "support/installed_files.h"
#include "unit/install/install_dir.h"
#include "support/program_fixture.h"
#include "unit/data/sample_data_set.h"
#include "shell/error_handler.h"

namespace qm {
namespace {

const std::string kUp("\0H", 2);
const std::vector<std::string> kSetupWritten{"SETUP.PGM"}, kNothingWritten{};

// A program after start-up: English, the data directory DATA\ holding
// RUN1, a printer setup and a French language file.
struct SetupMenuFixture : test::ProgramFixture {
  SetupMenuFixture() {
    p.handler.errorHandler = ErrorHandler;
    p.dataPath = p.setup.savedDataPath;
    p.comOpenString = ComOpenText(p.setup);
    p.messages.entries[125] = "QUIT";
    os.files.files["QM7ENG.TXT"] = test::LanguageFileText();
    os.files.files["QM7FRN.TXT"] = test::LanguageFileText({{31, "Configuration"}});
    os.files.files["SETUP.PRN"] = FormatPrinterSetup(PrinterSetup{}, kPrinterSetupItems);
    os.files.files["DATA\\RUN1.DAT"] = FormatDataFile(test::ThreeReadings());
  }
  // Runs the menus from `menu` until the pressed keys run out.
  void run(int menu = kSetupMenu) {
    try {
      RunMenus(p, menu);
    } catch (const fake::ScriptExhausted&) {
    }
  }
  // SETUP.PGM as the program wrote it.
  ProgramSetup written() {
    ProgramSetup s;
    int check = 0;
    ParseProgramSetup(os.files.files.at("SETUP.PGM"), s, check);
    return s;
  }
  bool menuTitled(int message) const { return row(6).find("M" + std::to_string(message)) != std::string::npos; }
};

TEST(SetupMenu, KeysWithoutAnActionBeepAndTheMenuStaysAsDrawn) {
  SetupMenuFixture f;
  f.os.keys.press("0x");
  f.os.keys.pressKey(kUp);
  f.run();
  EXPECT_EQ(f.beeps(), 3);
  EXPECT_EQ(f.p.menu.currentMenu, kSetupMenu);
  EXPECT_TRUE(f.menuTitled(31));
  EXPECT_NE(f.row(17).find("[ 8 ]  M39"), std::string::npos);  // the items 1 to 8, then 9
  EXPECT_NE(f.row(18).find("[ 9 ]  M94"), std::string::npos);
  EXPECT_EQ(f.row(25), "M12");
}

// Key 9 writes SETUP.PGM only when a screen changed something, and the
// main menu follows either way.
TEST(SetupMenu, KeyNineWritesTheSetupOnlyAfterAChange) {
  const struct {
    const char* what;
    std::string keys;
    std::vector<std::string> writes;
  } cases[] = {
      {"no change", "9", kNothingWritten},
      {"the same port again", "2119", kNothingWritten},
      {"a new baud rate", "11200\r9", kSetupWritten},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetupMenuFixture f;
    f.os.keys.press(c.keys);
    f.run();
    EXPECT_EQ(f.os.files.writes, c.writes);
    EXPECT_FALSE(f.p.setupChanged);
    EXPECT_EQ(f.p.menu.currentMenu, kMainMenu);
    EXPECT_TRUE(f.menuTitled(23));
  }
}

// With the disk full, key 9 reports the failed write and the menu stays;
// once told, the operator leaves with the next 9. The change stays in memory
// and marked, and the next write that can be made stores it.
TEST(SetupMenu, AFullDiskHoldsTheMenuOnlyUntilTheOperatorIsTold) {
  SetupMenuFixture f;
  f.os.files.failWrite["SETUP.PGM"] = 61;
  f.os.keys.press("11200\r" "9");
  f.run();
  EXPECT_EQ(f.row(1), "M51");
  EXPECT_EQ(f.row(3), "M60");
  EXPECT_EQ(f.p.menu.currentMenu, kSetupMenu);
  EXPECT_TRUE(f.menuTitled(31));

  f.os.keys.press("9");
  f.run(kSetupMenu);
  EXPECT_EQ(f.p.menu.currentMenu, kMainMenu);
  EXPECT_TRUE(f.menuTitled(23));
  EXPECT_TRUE(f.p.setupChanged);
  EXPECT_EQ(f.p.setup.baudRate, "1200");
  EXPECT_TRUE(f.os.files.writes.empty());

  f.os.files.failWrite.clear();  // room again: the next visit's key 9 writes the change
  f.os.keys.press("59");
  f.run(kMainMenu);
  EXPECT_EQ(f.os.files.writes, kSetupWritten);
  EXPECT_EQ(f.written().baudRate, "1200");
  EXPECT_FALSE(f.p.setupChanged);
}

TEST(SetupMenu, ALanguageChosenIsDrawnAtOnceAndWrittenOnLeaving) {
  SetupMenuFixture f;
  f.os.keys.press("7f");
  f.run();
  EXPECT_NE(f.row(6).find("Configuration"), std::string::npos);  // the menu in French
  EXPECT_TRUE(f.os.files.writes.empty());

  f.os.keys.press("9");
  f.run(kSetupMenu);
  EXPECT_EQ(f.os.files.writes, kSetupWritten);
  EXPECT_EQ(f.written().languageFile, "QM7FRN.TXT");
}

// The data set in memory speaks the language chosen, as the screens do: a
// set read in English shows the German words for its interval unit and its
// duration headings; its readings, offset, names and identification texts
// stay as they were.
TEST(SetupMenu, ALanguageChangeReachesTheDataSetInMemory) {
  SetupMenuFixture f;
  for (const char* name : {"QM7ENG.TXT", "QM7DEU.TXT"}) f.os.files.files[name] = test::Installed(name);
  LoadLanguageFile(f.p, "QM7ENG.TXT");
  DataSet hourly = test::ThreeReadings();
  hourly.configBlock[8] = 0x1C, hourly.configBlock[9] = 0x20;  // 7200 ticks of a second
  f.os.files.files["DATA\\HOURLY.DAT"] = FormatDataFile(hourly);
  LoadDataSet(f.p, "HOURLY");
  ApplyOffset(f.p.data, 1.5);
  const DataSet read = f.p.data;
  ASSERT_EQ(read.durationHeading, "Days:Hrs:Min:Sec");
  ASSERT_EQ(read.shortDurationHeading, "Days:Hrs");
  ASSERT_EQ(read.intervalUnitLabel, "Hrs");

  f.os.keys.press("7d");
  f.run();
  const DataSet& d = f.p.data;
  EXPECT_EQ(f.p.setup.languageFile, "QM7DEU.TXT");
  EXPECT_EQ(d.durationHeading, "Tage:Std:Min:Sek");
  EXPECT_EQ(d.shortDurationHeading, "Tage:Std");
  EXPECT_EQ(d.intervalUnitLabel, "Std");
  EXPECT_EQ(d.intervalInUnit, 2);
  EXPECT_EQ(d.readings, read.readings);
  EXPECT_EQ(d.offsetValue, read.offsetValue);
  EXPECT_EQ(d.levelValue, read.levelValue);
  EXPECT_EQ(d.fullScale, read.fullScale);
  EXPECT_EQ(d.dataSetName, "HOURLY");
  EXPECT_EQ(d.currentTypeName, read.currentTypeName);
  test::ExpectSameStoredFields(d, read);
}

// The colour setup can discard its colours by reading SETUP.PGM back, so a
// change made before it is written first; with no change nothing is.
TEST(SetupMenu, TheColourSetupStartsOnAWrittenSetup) {
  const struct {
    const char* what;
    std::string keys;
    std::vector<std::string> writes;
  } cases[] = {
      {"no change", "4", kNothingWritten},
      {"after a port change", "2214", kSetupWritten},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetupMenuFixture f;
    f.os.keys.press(c.keys);
    f.run();
    EXPECT_EQ(f.os.files.writes, c.writes);
    EXPECT_FALSE(f.p.setupChanged);
    if (!c.writes.empty()) {
      EXPECT_EQ(f.written().comPort, "COM2:");
    }
  }

  SetupMenuFixture discarded;  // a new normal colour, then the discard answer
  for (const auto& [n, letter] : std::map<int, std::string>{{180, "Y"}, {182, "N"}, {184, "A"}, {185, "D"}, {186, "K"}})
    discarded.p.messages.entries[n] = letter;
  discarded.os.keys.press("2214" "3\r\r\r\r" "n" "d");
  discarded.run();
  EXPECT_EQ(discarded.p.setup.normalColour, 7);
  EXPECT_EQ(discarded.p.setup.comPort, "COM2:");  // read back from the file written before
  EXPECT_EQ(discarded.os.files.writes, kSetupWritten);
  EXPECT_EQ(discarded.p.menu.currentMenu, kSetupMenu);
  EXPECT_TRUE(discarded.menuTitled(31));
}

TEST(SetupMenu, ExportsAStoredDataSetAndComesBack) {
  SetupMenuFixture exported;
  exported.os.keys.press("8run1\r");
  exported.run();
  EXPECT_EQ(exported.os.files.writes, std::vector<std::string>{"DATA\\RUN1.EXP"});
  EXPECT_EQ(exported.os.files.files["DATA\\RUN1.EXP"], FormatExportFile(exported.p.data));
  EXPECT_EQ(exported.p.data.dataSetName, "RUN1");
  EXPECT_EQ(exported.p.menu.currentMenu, kSetupMenu);
  EXPECT_TRUE(exported.menuTitled(31));

  SetupMenuFixture quit;  // the quit word comes back to the setup menu
  quit.os.keys.press("8quit\r");
  quit.run();
  EXPECT_TRUE(quit.os.files.writes.empty());
  EXPECT_EQ(quit.p.menu.currentMenu, kSetupMenu);
  EXPECT_TRUE(quit.menuTitled(31));

  SetupMenuFixture missing;  // the error report stays above the setup menu
  missing.os.keys.press("8nosuch\r");
  missing.run();
  EXPECT_TRUE(missing.os.files.writes.empty());
  EXPECT_EQ(missing.row(1), "M49 DATA\\NOSUCH.DAT");
  EXPECT_EQ(missing.p.menu.currentMenu, kSetupMenu);
  EXPECT_TRUE(missing.menuTitled(31));
}

// The next read opens the new port at the new rate, the next print goes to
// the new printer port and the next save into the new directory.
TEST(SetupMenu, NewSettingsTakeEffectAtOnce) {
  SetupMenuFixture read;
  read.os.keys.press("5" "11200\r" "221" "9" "1");
  read.run(kMainMenu);
  ASSERT_FALSE(read.os.serial.log.empty());
  EXPECT_EQ(read.os.serial.log.front(), "open COM2:1200,N,8,1,DS,CD,CS100");
  EXPECT_EQ(read.os.serial.settings.port, 2);
  EXPECT_EQ(read.os.serial.settings.baud, 1200);

  SetupMenuFixture print;
  LoadDataSet(print.p, "RUN1");
  print.os.keys.press("5" "212" "9" "6" "2\r");
  print.run(kMainMenu);
  EXPECT_EQ(print.p.menu.currentMenu, kOutputMenu);
  EXPECT_EQ(print.os.printer.openedPort, "LPT2:");

  SetupMenuFixture save;
  LoadDataSet(save.p, "RUN1");
  save.os.keys.press("5" "3c\rlogs\r" "9" "6" "1run2\r");
  save.run(kMainMenu);
  EXPECT_EQ(save.os.files.writes, (std::vector<std::string>{"SETUP.PGM", "C:\\LOGS\\RUN2.DAT"}));
  EXPECT_EQ(save.written().savedDataPath, "C:\\LOGS\\");
}

}  // namespace
}  // namespace qm

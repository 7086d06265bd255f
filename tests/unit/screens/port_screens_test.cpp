// The serial and printer port, baud rate and data drive screens on the
// fakes: which answers each takes, what it stores and what it leaves alone.
#include "screens/port_screens.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "config/setup_files.h"
#include "support/program_fixture.h"

namespace qm {
namespace {

const std::string kUp("\0H", 2);

// Presses keys one by one; code 0 and the character after it are one key
// (a key without a character).
void PressKeys(fake::FakeKeyboard& keys, const std::string& script) {
  for (size_t i = 0; i < script.size();) {
    const size_t length = script[i] == '\0' && i + 1 < script.size() ? 2 : 1;
    keys.pressKey(script.substr(i, length));
    i += length;
  }
}

struct ScreenFixture : test::ProgramFixture {
  ScreenFixture() {
    p.dataPath = p.setup.savedDataPath;
    p.comOpenString = ComOpenText(p.setup);
  }
  // Runs a screen on the pressed keys; false when it was still asking when
  // they ran out.
  bool run(const std::function<void(Program&)>& screen) {
    try {
      screen(p);
    } catch (const fake::ScriptExhausted&) {
      return false;
    }
    return true;
  }
};

TEST(SerialPortScreen, TakesAKeyFromOneToTheLastPortAndBeepsAtEveryOther) {
  const struct {
    const char* what;
    std::string lastComPort;
    std::string keys;
    bool chosen;
    std::string comPort;
    int beeps;
  } cases[] = {
      {"the port in use", "2", "1", true, "COM1:", 0},
      {"the last port", "2", "2", true, "COM2:", 0},
      {"a port above the last", "2", "32", true, "COM2:", 1},
      {"a letter and key zero", "2", "a02", true, "COM2:", 2},
      {"a key without a character", "2", kUp + "2", true, "COM2:", 1},
      {"the ninth of nine", "9", "9", true, "COM9:", 0},
      {"no port offered", "", "129", false, "COM1:", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenFixture f;
    f.p.setup.lastComPort = c.lastComPort;
    PressKeys(f.os.keys, c.keys);
    EXPECT_EQ(f.run(SerialPortScreen), c.chosen);
    EXPECT_EQ(f.p.setup.comPort, c.comPort);
    EXPECT_EQ(f.p.comOpenString, c.comPort + "9600,N,8,1,DS,CD,CS100");  // the next read opens this port
    EXPECT_EQ(f.p.setupChanged, c.comPort != "COM1:");
    EXPECT_EQ(f.beeps(), c.beeps);
    // After a refused key the screen is drawn again, the same question.
    EXPECT_EQ(f.row(5), "M173   COM1:");
    EXPECT_EQ(f.row(7), "M174  [ 1 - " + c.lastComPort + " ]");
  }

  ScreenFixture nine;  // with nine ports every digit names one
  nine.p.setup.lastComPort = "9";
  for (char digit = '1'; digit <= '9'; ++digit) {
    nine.os.keys.press(std::string(1, digit));
    EXPECT_TRUE(nine.run(SerialPortScreen));
    EXPECT_EQ(nine.p.setup.comPort, std::string("COM") + digit + ":");
  }
  EXPECT_EQ(nine.beeps(), 0);
}

// Choosing the port already in use changes nothing, so it also leaves a
// change made before as it was: marked for writing.
TEST(PortScreens, ThePortInUseLeavesTheChangeMarkAsItWas) {
  for (bool changedBefore : {false, true}) {
    SCOPED_TRACE(changedBefore);
    ScreenFixture f;
    f.p.setupChanged = changedBefore;
    f.p.comOpenString = "as the handler left it";
    f.os.keys.press("11");
    EXPECT_TRUE(f.run(SerialPortScreen));
    EXPECT_TRUE(f.run(PrinterPortScreen));
    EXPECT_EQ(f.p.setupChanged, changedBefore);
    EXPECT_EQ(f.p.comOpenString, "as the handler left it");  // not rebuilt
  }
}

TEST(PrinterPortScreen, TakesAPrinterPortUpToTheLastAndLeavesTheSerialLine) {
  ScreenFixture f;
  f.p.setup.lastPrinterPort = "3";
  f.p.comOpenString = "as it was";
  f.os.keys.press("43");
  EXPECT_TRUE(f.run(PrinterPortScreen));
  EXPECT_EQ(f.p.setup.printerPort, "LPT3:");
  EXPECT_TRUE(f.p.setupChanged);
  EXPECT_EQ(f.p.comOpenString, "as it was");
  EXPECT_EQ(f.beeps(), 1);
  EXPECT_EQ(f.row(5), "M219   LPT1:");
  EXPECT_EQ(f.row(7), "M220  [ 1 - 3 ]");
}

// A rate is accepted by its number value and kept as it was typed; Enter
// keeps the entry as it stands, which after a refusal is the refused text.
TEST(BaudRateScreen, AcceptsTheSixRatesByValueAndKeepsTheTypedText) {
  const struct {
    const char* what;
    std::string keys;
    std::string baudRate, lineSpeed;
    int beeps;
  } cases[] = {
      {"Enter keeps the rate", "\r", "2400", "2400", 0},
      {"a new rate", "1200\r", "1200", "1200", 0},
      {"a rate by its value", "2400.0\r", "2400.0", "2400", 0},  // the line opens at its value
      {"too fast, then a rate", "19200\r9600\r", "9600", "9600", 1},
      {"too slow, then a rate", "110\r300\r", "300", "300", 1},
      {"a refused rate stays the entry", "19200\r\r600\r", "600", "600", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenFixture f;
    f.p.setup.baudRate = "2400";
    f.p.comOpenString = ComOpenText(f.p.setup);
    PressKeys(f.os.keys, c.keys);
    EXPECT_TRUE(f.run(BaudRateScreen));
    EXPECT_EQ(f.p.setup.baudRate, c.baudRate);
    EXPECT_EQ(f.p.comOpenString, "COM1:" + c.lineSpeed + ",N,8,1,DS,CD,CS100");
    EXPECT_EQ(f.p.setupChanged, c.baudRate != "2400");
    EXPECT_EQ(f.beeps(), c.beeps);
    EXPECT_EQ(f.row(7), "M177 300, 600, 1200, 2400, 4800, 9600");
    EXPECT_EQ(f.row(25), "M13 M176M14 M176");
  }

  ScreenFixture refused;  // Enter after a refusal is refused again, and again
  refused.os.keys.press("19200\r\r\r");
  EXPECT_FALSE(refused.run(BaudRateScreen));
  EXPECT_EQ(refused.beeps(), 3);
  EXPECT_EQ(refused.p.setup.baudRate, "9600");
  EXPECT_EQ(refused.row(10), "M178  9600");  // the rate in use is shown, not the refused one
}

// The rate in use stands in the field until the first typed character, which
// clears it: a rate typed over a longer one shows only what was typed.
TEST(BaudRateScreen, TheTypedRateIsShownAlone) {
  ScreenFixture f;
  f.p.setup.baudRate = "9600";
  f.os.keys.press("\b");  // changes nothing: the rate in use stays
  EXPECT_FALSE(f.run(BaudRateScreen));
  EXPECT_EQ(f.shownRow(10), "M178  9600");
  f.os.keys.press("600");
  EXPECT_FALSE(f.run(BaudRateScreen));
  EXPECT_EQ(f.shownRow(10), "M178  600");
}

// The directory forms give one data path; "*" goes back to DATA\ without
// asking for a directory.
TEST(DataDriveScreen, TypedDirectoriesAndTheDataDirectory) {
  const struct {
    const char* what;
    std::string lastDriveLetter;
    std::string keys;
    std::string dataPath;
    int beeps;
  } cases[] = {
      {"both backslashes", "C", "c\r\\logs\\\r", "C:\\LOGS\\", 0},
      {"a trailing backslash", "C", "C\rlogs\\\r", "C:\\LOGS\\", 0},
      {"a leading backslash", "C", "c\r\\logs\r", "C:\\LOGS\\", 0},
      {"a deeper directory", "C", "c\rLogs\\Site1\r", "C:\\LOGS\\SITE1\\", 0},
      {"no directory", "C", "c\r\r", "C:", 0},
      {"the backslash alone", "C", "c\r\\\r", "C:", 0},
      {"the data directory", "C", "*\r", "DATA\\", 0},
      {"a drive above the last", "C", "d\ra\r\r", "A:", 1},
      {"not a drive", "C", "1\r?\rb\r\r", "B:", 2},
      // Compared as stored: a lower-case last letter lets every capital
      // through, and still no sign between Z and a.
      {"a lower-case last letter", "c", "z\r\r", "Z:", 0},
      {"a sign below a lower-case last letter", "c", "[\rd\r\r", "D:", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScreenFixture f;
    f.p.setup.lastDriveLetter = c.lastDriveLetter;
    f.p.setup.savedDataPath = f.p.dataPath = "B:\\OLD\\";
    PressKeys(f.os.keys, c.keys);
    EXPECT_TRUE(f.run(DataDriveScreen));
    EXPECT_EQ(f.os.keys.pending(), 0u);  // nothing more was asked
    EXPECT_EQ(f.p.dataPath, c.dataPath);
    EXPECT_EQ(f.p.setup.savedDataPath, c.dataPath);
    EXPECT_TRUE(f.p.setupChanged);
    EXPECT_EQ(f.beeps(), c.beeps);
    EXPECT_EQ(f.row(6), "M22");
    EXPECT_EQ(f.row(7), "M117   B:\\OLD\\M133.DAT");
  }
}

TEST(DataDriveScreen, ShowsTheDirectoryHintWhileTheDirectoryIsAsked) {
  ScreenFixture f;
  f.os.keys.press("c\r");
  EXPECT_FALSE(f.run(DataDriveScreen));
  EXPECT_EQ(f.row(25), "M181 M128M183 M128");
  EXPECT_EQ(f.p.dataPath, "DATA\\");  // nothing changes until the directory is typed
  EXPECT_FALSE(f.p.setupChanged);

  ScreenFixture lower;  // the highest letter is shown in capitals
  lower.p.setup.lastDriveLetter = "c";
  EXPECT_FALSE(lower.run(DataDriveScreen));
  EXPECT_EQ(lower.row(10).substr(0, 15), "M101  [ A - C ]");
}

}  // namespace
}  // namespace qm

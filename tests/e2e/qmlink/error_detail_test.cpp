// Errors that say where: under the handler's report, the line with what this
// computer knows, in the normal colour, the menu drawn around it.
#include <filesystem>
#include <string>

#include "harness/item_file.h"
#include "qmlink/data_set_test.h"

namespace e2e {
namespace {

using ErrorDetailTest = DataSetTest;

// COM1 maps to a device that is not there: the opening at the wake-up fails.
TEST_F(ErrorDetailTest, AMissingDeviceIsNamedUnderItsReport) {
  const std::string device = (work / "NO-SUCH-TTY").string();
  work.write("QMLINK.CFG", "LPT1=file:PRINTER.OUT\r\nC=.\r\nCOM1=" + device + "\r\n");
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  s.type("1");
  const std::string report = msg(187) + "  501";
  ASSERT_TRUE(s.waitUntil("the report of the opening", [&] { return textAt(1, 1, report) == report; }));
  ASSERT_TRUE(waitForMainMenu());
  const std::string detail = "COM1 = " + device + ": no such device";
  EXPECT_EQ(textAt(2, 1, detail + " "), detail + " ");
  EXPECT_TRUE(shownIn(2, 1, static_cast<int>(detail.size()), normal()));
  EXPECT_TRUE(blankRow(3));
}

// A data file whose block announces more readings than it holds.
TEST_F(ErrorDetailTest, ATruncatedDataFileIsNamedWithTheLineAtFault) {
  const std::string whole = sampleContent("ONEBYTE.DAT");  // 39 lines and 200 readings
  work.write("DATA/SHORT.DAT", whole.substr(0, whole.rfind("\r\n", whole.size() - 3) + 2));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  s.type("2");
  ASSERT_TRUE(waitForMessageAt(10, 149));
  s.type("SHORT");
  s.press(Key::Enter);
  const std::string report = msg(58) + " 62 " + msg(59);
  ASSERT_TRUE(s.waitUntil("the general report", [&] { return textAt(1, 1, report) == report; }));
  ASSERT_TRUE(waitForMainMenu());
  EXPECT_EQ(textAt(2, 1, msg(63)), msg(63));
  const std::string detail = "DATA\\SHORT.DAT, line 239: the file ends before its 200 readings";
  EXPECT_EQ(textAt(3, 1, detail + " "), detail + " ");
  EXPECT_TRUE(shownIn(3, 1, static_cast<int>(detail.size()), normal()));
}

// A device path of 150 characters: the line keeps the port, the path's last
// part and the reason, the middle of the path gives way, column 80 stays free.
TEST_F(ErrorDetailTest, ALongDevicePathIsShortenedInTheMiddle) {
  const std::string head = (work / "").string(), end = "/dir/tty0";
  const std::string device = head + std::string(150 - head.size() - end.size(), 'l') + end;
  ASSERT_EQ(device.size(), 150u);
  work.setDeviceMapLine("COM1", device);
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  s.type("1");
  const std::string report = msg(187) + "  501";
  ASSERT_TRUE(s.waitUntil("the report of the opening", [&] { return textAt(1, 1, report) == report; }));
  ASSERT_TRUE(waitForMainMenu());
  const std::string line = s.row(2).substr(0, s.row(2).find_last_not_of(' ') + 1);
  EXPECT_TRUE(line.starts_with("COM1 = /")) << line;
  EXPECT_TRUE(line.ends_with("/.../dir/tty0: no such device")) << line;
  EXPECT_LE(line.size(), 79u) << line;
  EXPECT_EQ(s.text(2, 80, 1), " ");
  EXPECT_TRUE(blankRow(3));
}

// With the German language file the reason is German.
TEST_F(ErrorDetailTest, TheReasonIsInTheOperatorsLanguage) {
  work.setDeviceMapLine("COM1", "NO-SUCH-TTY");
  work.replaceLine("SETUP.PGM", 17, "QM7DEU.TXT");
  const LanguageFile german(work / "QM7DEU.TXT");
  const auto waitFor = [&](int r, int n) {
    return session->waitUntil("German message " + std::to_string(n),
                              [&] { return textAt(r, 1, german(n)) == german(n); });
  };
  auto& s = start();
  for (int question : {17, 18, 21}) {
    ASSERT_TRUE(waitFor(10, question));
    ASSERT_TRUE(s.settle());
    s.press(Key::Enter);
  }
  ASSERT_TRUE(waitFor(25, 12));
  ASSERT_TRUE(s.settle());
  s.type("1");
  ASSERT_TRUE(waitFor(1, 187));
  const std::string detail = "COM1 = NO-SUCH-TTY: Ger\u00e4t nicht vorhanden";
  ASSERT_TRUE(s.waitUntil("the German reason", [&] { return textAt(2, 1, detail + " ") == detail + " "; }));
}

// The printer's failures while a run prints name their reason: a device
// that is full, a print job that ends with a status of its own.
class PrinterFailureTest : public ErrorDetailTest {
 protected:
  // Loads a data set, starts a printer run and prints the configuration
  // report; leaves the output menu, when the run gets that far.
  void printRun() {
    work.write("DATA/ONE.DAT", sampleContent("ONEBYTE.DAT"));
    auto& s = start();
    ASSERT_TRUE(startToMainMenu());
    ASSERT_TRUE(loadByName("ONE"));
    s.type("2");
    ASSERT_TRUE(waitForMessageAt(12, 228));
    s.type("n");
    ASSERT_TRUE(waitForMessageAt(25, 5));
    s.press(Key::Enter);
    // A device that takes nothing fails at the run's first bytes, before the menu (titled on row 6).
    const auto failed = [&] { return textAt(2, 1, "LPT1 = ") == "LPT1 = "; };
    ASSERT_TRUE(s.waitUntil("the output menu or a failure",
                            [&] { return s.columnOf(6, msg(85)) > 0 || failed(); }));
    if (failed()) return;
    ASSERT_TRUE(s.settle());
    s.type("1");
    ASSERT_TRUE(waitForMenu(85));
    s.type("9");
  }
};

TEST_F(PrinterFailureTest, AFullDeviceSaysThereIsNoSpace) {
  work.setDeviceMapLine("LPT1", "/dev/full");
  printRun();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(session->waitForTextOnRow(1, msg(47)));
  const std::string detail = "LPT1 = /dev/full: no space left on the device";
  ASSERT_TRUE(session->waitUntil("the reason", [&] { return textAt(2, 1, detail + " ") == detail + " "; }));
}

TEST_F(PrinterFailureTest, AFailingJobNamesItsExitStatus) {
  work.writeScript("fail.sh", "cat > /dev/null\nexit 3\n");
  work.setDeviceMapLine("LPT1", "command:/bin/sh fail.sh");
  printRun();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(session->waitForTextOnRow(1, msg(46)));
  const std::string detail = "LPT1 = command:/bin/sh fail.sh: the print job ended with status 3";
  ASSERT_TRUE(session->waitUntil("the reason", [&] { return textAt(2, 1, detail + " ") == detail + " "; }));
}

}  // namespace
}  // namespace e2e

// The configuration report on the screen and on the printer: the screen's
// label rows, the whole byte stream a printer target gets (a file, a print
// job), and the choice of another printer setup file when SETUP.PRN is missing.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "harness/item_file.h"
#include "qmlink/data_set_test.h"

namespace e2e {
namespace {

constexpr int kMiddleRow = 12, kBottomRow = 25, kScreenWidth = 80, kCentreColumn = 40;

// A printer setup file: the line width and margin at 10 characters per inch,
// and the code strings that matter here.
struct PrinterCodes {
  int lineWidth, leftMargin;
  std::string start, end, end2, condensedOn, condensedOff;
};

std::string printerSetupFile(const PrinterCodes& c) {
  const auto text = [](const std::string& t) { return "\"" + t + "\"\r\n"; };
  return text("Test printer") + std::to_string(c.lineWidth) + "\r\n" + std::to_string(c.leftMargin) +
         "\r\n66\r\n42\r\n35\r\n" + text(c.start) + text(c.end) + text("") + text("") + text(c.condensedOn) +
         text(c.condensedOff) + text("") + text(c.end2) + text("") + text("") + "17\r\n";
}

// Width, left margin and title centre of the printed report.
struct PrintGeometry {
  int width, margin, centre;
};

std::string trimmed(const std::string& s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

class PrinterRunTest : public DataSetTest {
 protected:
  // The configuration report as the printer gets it, from the report on the
  // screen: the same title, heading, labels and values, at the printer's
  // geometry, every line ended by CR LF.
  std::string printedReport(const std::vector<std::string>& screen, PrintGeometry g) const {
    const std::string title = trimmed(screen[kReportTitleRow - 1]);
    std::string out = std::string(nearestEven(g.centre - title.size() / 2.0), ' ') + title + "\r\n";
    out += " \r\n";
    const std::string margin(g.margin, ' ');
    const std::string heading = screen[kReportHeadingRow - 1];
    out += margin + heading.substr(0, heading.find_last_not_of(' ') + 1) + "\r\n";
    const auto labels = configurationLabels();
    for (int i = 0; i < kLabelLines; ++i) {
      const std::string& label = labels[i];
      const std::string value = labelValue(screen, i);
      out += margin + label + std::string(g.width - label.size() - value.size(), '_') + value + "\r\n";
    }
    return out;
  }

  // From the data output menu: the printer run, answering the condensed
  // question with `condensed` when it comes, the configuration report, and
  // item 9. `printed` reads what the printer target has got so far.
  ::testing::AssertionResult printConfigurationReport(const char* condensed,
                                                      const std::function<std::string()>& printed) {
    TerminalSession& s = *session;
    s.type("2");
    if (condensed) {
      if (auto asked = waitForMessageAt(kMiddleRow, 228); !asked) return asked;
      s.type(condensed);
    }
    if (auto notice = s.waitForTextOnRow(kMiddleRow, msg(158)); !notice) return notice;
    if (auto enter = waitForMessageAt(kBottomRow, 5); !enter) return enter;
    s.press(Key::Enter);
    if (auto menu = waitForMenu(85); !menu) return menu;
    if (!s.waitForText(msg(163))) return ::testing::AssertionFailure() << "no form feed item\n" << s.screenDump();
    s.type("1");
    // The two feed lines after the report: the output menu follows.
    if (auto done = s.waitUntil("the report on the printer", [&] { return printed().ends_with("\n\r\n"); }); !done)
      return done << "printed so far: " << ::testing::PrintToString(printed());
    if (auto menu = waitForMenu(85); !menu) return menu;
    s.type("9");
    return waitForMainMenu();
  }

  // Loads ONEBYTE.DAT from DATA and shows its configuration report on the screen.
  void loadAndShowReport(std::vector<std::string>& screen) {
    work.write("DATA/ONEBYTE.DAT", sampleContent("ONEBYTE.DAT"));
    start();
    ASSERT_TRUE(startToMainMenu());
    ASSERT_TRUE(loadByName("ONEBYTE"));
    ASSERT_TRUE(configurationReportOnScreen(screen));
    session->type("8");
    ASSERT_TRUE(waitForMenu(73));
  }
};

// 80 x 25: the title, a blank row, the heading, and the 19 label rows, each
// filled to column 80 so that the screen moves to the next row by itself.
TEST_F(PrinterRunTest, TheConfigurationReportFillsTheScreenRows) {
  std::vector<std::string> screen;
  loadAndShowReport(screen);
  ASSERT_FALSE(HasFatalFailure());
  const std::string file = sample("ONEBYTE.DAT");
  const auto item = [&](int n) { return work.item(file, n); };
  const std::string title = "[ " + item(4) + msg(114) + " " + item(3) + " ]";
  const size_t blanks = nearestEven(kCentreColumn - title.size() / 2.0);
  EXPECT_EQ(screen[kReportTitleRow - 1],
            std::string(blanks, ' ') + title + std::string(kScreenWidth - blanks - title.size(), ' '));
  EXPECT_EQ(trimmed(screen[kReportTitleRow]), "");
  EXPECT_TRUE(screen[kReportHeadingRow - 1].starts_with(msg(8) + " " + msg(10) + " ")) << screen[kReportHeadingRow - 1];

  const auto labels = configurationLabels();
  const std::map<int, std::string> values = {{0, "ONEBYTE"}, {1, item(1)},  {2, item(2)},  {3, item(3)},
                                             {4, item(4)},   {11, " 200"}, {15, item(5)}};
  for (int i = 0; i < kLabelLines; ++i) {
    const std::string& row = screen[kFirstLabelRow - 1 + i];
    SCOPED_TRACE(row);
    ASSERT_EQ(row.size(), static_cast<size_t>(kScreenWidth));
    EXPECT_TRUE(row.starts_with(labels[i]));
    EXPECT_NE(row.back(), ' ');  // the value ends in column 80
    EXPECT_EQ(row[labels[i].size()], '_') << "no filler after the label";
    if (values.contains(i)) {
      EXPECT_EQ(labelValue(screen, i), values.at(i));
    }
  }
}

// The printer gets exactly the start codes, the condensed code, a blank, the
// report at the condensed geometry (1.7 x 80 = 136 columns: 115 wide, margin
// 8, titles centred on 68), the two feed lines and the end codes, whether the
// target is a file or a print job.
TEST_F(PrinterRunTest, TheReportReachesThePrinterTargetByteForByte) {
  const PrinterCodes codes{80, 5, "027,064", "027,082", "027,053", "015", "018"};
  const std::string before = "\x1b\x40\x0f ", after = "\n\r\n\x1b\x52\x1b\x35\x12";
  const struct {
    const char* kind;
    bool job;
  } targets[] = {{"file", false}, {"command", true}};
  work.write("SETUP.PRN", printerSetupFile(codes));
  // A spooler queues a job once its input has ended: the output is there only then.
  work.writeScript("spool.sh", "#!/bin/sh\ncat >\"$1.part\" && mv \"$1.part\" \"$1\"\n");
  for (const auto& target : targets) {
    SCOPED_TRACE(target.kind);
    const std::string outName = target.job ? "SPOOLED.OUT" : "PRINTER.OUT";
    const std::string lpt1 = target.job ? "command:" + (work / "spool.sh").string() + " " + (work / outName).string()
                                        : "file:" + outName;
    work.write("QMLINK.CFG", "LPT1=" + lpt1 + "\r\nC=.\r\nSOUND=bell\r\n");
    std::vector<std::string> screen;
    loadAndShowReport(screen);
    ASSERT_FALSE(HasFatalFailure());
    const auto output = [&](const std::string& name) { return work.exists(name) ? work.read(name) : std::string(); };
    ASSERT_TRUE(printConfigurationReport("y", [&] { return output(target.job ? outName + ".part" : outName); }));

    const std::string expected = before + printedReport(screen, {115, 8, 68}) + after;
    // The job ends when the main menu closes the channel.
    EXPECT_TRUE(session->waitUntil("the whole stream", [&] { return output(outName) == expected; }));
    EXPECT_EQ(output(outName), expected);
    session.reset();
  }
}

// A print job that never ends is given the ten seconds of a stalled printer
// when the output menu is left, then stopped: the device time-out is
// reported above the main menu, whose keys work again.
TEST_F(PrinterRunTest, AJobThatNeverEndsIsReportedAsATimeOut) {
  work.write("SETUP.PRN", printerSetupFile({80, 0, "", "", "", "", ""}));
  work.write("QMLINK.CFG", "LPT1=command:/bin/sleep 1000\r\nC=.\r\nSOUND=bell\r\n");
  std::vector<std::string> screen;
  loadAndShowReport(screen);
  ASSERT_FALSE(HasFatalFailure());
  TerminalSession& s = *session;
  s.type("2");
  ASSERT_TRUE(waitForMessageAt(kBottomRow, 5));
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(85));
  s.type("1");  // the report fits in the pipe the job never reads
  ASSERT_TRUE(waitForMenu(85));
  s.type("9");
  ASSERT_TRUE(s.waitForTextOnRow(1, msg(45), 20s));
  ASSERT_TRUE(waitForMainMenu());
  s.type("6");
  EXPECT_TRUE(waitForMenu(73));
}

// Without SETUP.PRN the printer setup files of the working directory are
// listed; an empty answer goes back to the data output menu, a typed name
// (its extension dropped) is opened instead.
TEST_F(PrinterRunTest, AMissingPrinterSetupFileIsChosenFromTheList) {
  work.remove("SETUP.PRN");
  work.setDeviceMapLine("LPT1", "file:PRINTER.OUT");
  work.write("DOTS.PRN", printerSetupFile({80, 0, "027,120,001", "012", "", "", ""}));
  work.write("WIDE.PRN", printerSetupFile({80, 5, "027,064", "027,082", "", "015", "018"}));
  std::vector<std::string> screen;
  loadAndShowReport(screen);
  ASSERT_FALSE(HasFatalFailure());
  TerminalSession& s = *session;

  const auto listShown = [&]() -> ::testing::AssertionResult {
    if (auto prompt = waitForMessageAt(kBottomRow, 229); !prompt) return prompt;
    std::vector<int> perRow;
    const auto entries = listedEntries(1, 1, perRow);
    if (entries != std::vector<std::string>{"DOTS    .PRN      ", "WIDE    .PRN      "} || bytesFreeShown(2).empty())
      return ::testing::AssertionFailure() << "not the list of printer setup files\n" << s.screenDump();
    return ::testing::AssertionSuccess();
  };
  s.type("2");
  ASSERT_TRUE(listShown());
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(73));

  s.type("2");
  ASSERT_TRUE(listShown());
  s.type("dots.txt");
  s.press(Key::Enter);
  const auto printed = [&] { return work.exists("PRINTER.OUT") ? work.read("PRINTER.OUT") : std::string(); };
  ASSERT_TRUE(printConfigurationReport(nullptr, printed));  // DOTS.PRN has no condensed code to ask about
  // 80 columns at 10 per inch: 80 wide, the margin taken back to 0, titles on 40.
  EXPECT_EQ(printed(), "\x1b\x78\x01 " + printedReport(screen, {80, 0, 40}) + "\n\r\n\x0c");
}

}  // namespace
}  // namespace e2e

// Identification texts and a quantity name holding control bytes, printed
// to a file printer: what the file gets where the texts stand, and where the
// printer setup's codes stand.
#include <algorithm>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "harness/cp437.h"
#include "qmlink/analysis_test.h"

namespace e2e {
namespace {

using namespace std::string_literals;

// The texts of the data file and SETUP.PGM's name of type 1: ESC (with ESC *
// 0 255 255, a graphics code that would take the rest of the report), FF,
// SI, DC2, BEL, BS, DEL and NUL among their characters.
const std::string kSite = "BOILER\x1b*0\xff\xffHOUSE";
const std::string kStack = "STACK\x0c" "2";
const std::string kShift = "SHIFT\x0f\x12\x07\x08\x7f\0A"s;
const std::string kName = "Carbon\x1b" "Emon\0oxide"s;

// The printer codes, the same bytes as some of the texts': ESC @ and SI at
// the start, DC2 and FF at the end, BEL as the second end code, ESC F after
// every table value; 80 columns, pages of 200 lines.
const std::string kStart = "\x1b@\x0f", kEnd = "\x12\x0c", kEnd2 = "\x07", kMarkEnd = "\x1b" "F";

std::string printerSetupFile() {
  const auto text = [](const std::string& t) { return "\"" + t + "\"\r\n"; };
  return text("Code printer") + "80\r\n0\r\n200\r\n42\r\n35\r\n" + text("027,064,015") + text("018,012") + text("") +
         text("") + text("") + text("") + text("") + text("007") + text("") + text("027,070") + "17\r\n";
}

bool isControl(char c) { return static_cast<unsigned char>(c) < 32 || c == 127; }

std::string blanked(std::string text) {
  std::replace_if(text.begin(), text.end(), isControl, ' ');
  return text;
}

std::string underscoreLine(const std::string& label, const std::string& value) {
  return label + std::string(80 - label.size() - value.size(), '_') + value;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  if (at == std::string::npos) throw std::runtime_error("no " + from);
  return text.replace(at, from.size(), to);
}

class PrinterTextsTest : public AnalysisTest {};

// The screen shows the texts' bytes as their glyphs; on paper the
// configuration report, a table and a chart carry a blank for each control
// byte and the texts' other characters, and the only control bytes in the
// file are the printer setup's codes where the run sends them and the line ends.
TEST_F(PrinterTextsTest, ControlBytesOfTheTextsPrintAsBlanks) {
  const KnownDataSet d{{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120}};
  std::string content = d.fileContent();
  content = replaced(content, "\"BOILER HOUSE\"", "\"" + kSite + "\"");
  content = replaced(content, "\"STACK 2\"", "\"" + kStack + "\"");
  content = replaced(content, "\"SHIFT A\"", "\"" + kShift + "\"");
  work.write("DATA/TEXTS.DAT", content);
  work.replaceLine("SETUP.PGM", 34, "\"" + kName + "\"");
  work.write("SETUP.PRN", printerSetupFile());
  work.setDeviceMapLine("LPT1", "file:OUT.PRN");
  start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(loadByName("TEXTS"));
  TerminalSession& s = *session;

  std::vector<std::string> screen;
  ASSERT_TRUE(configurationReportOnScreen(screen));
  const std::string title = "[ " + kStack + msg(114) + " " + kSite + " ]";
  EXPECT_EQ(screen[kReportTitleRow - 1].find(cp437ToUtf8(title)), centred(title).size() - title.size())
      << screen[kReportTitleRow - 1];
  EXPECT_TRUE(screen[kFirstLabelRow - 1 + 3].ends_with(cp437ToUtf8(kSite))) << screen[kFirstLabelRow - 1 + 3];
  s.type("8");
  ASSERT_TRUE(waitForMenu(73));

  ASSERT_TRUE(toPrinterOutput());
  s.type("1");
  ASSERT_TRUE(waitForMenu(85));
  s.type("2");
  ASSERT_TRUE(answerPeriod("0:0:10"));
  ASSERT_TRUE(answerSpan("0", "0:9:0"));
  ASSERT_TRUE(waitForMenu(85));
  s.type("5");
  ASSERT_TRUE(answerPeriod("0:0:10"));
  ASSERT_TRUE(answerSpan("0", "0:9:0"));
  ASSERT_TRUE(answerChartKind("p"));
  ASSERT_TRUE(waitForMenu(85));
  s.type("9");
  ASSERT_TRUE(waitForMainMenu());  // the end codes have gone out

  const std::string printed = work.read("OUT.PRN");
  ASSERT_TRUE(printed.starts_with(kStart + " ")) << ::testing::PrintToString(printed.substr(0, 8));
  ASSERT_TRUE(printed.ends_with("\n\r\n" + kEnd + kEnd2)) << ::testing::PrintToString(printed.substr(printed.size() - 8));
  std::string body = printed.substr(kStart.size(), printed.size() - kStart.size() - kEnd.size() - kEnd2.size());
  size_t codes = 0;
  for (size_t at; (at = body.find(kMarkEnd)) != std::string::npos; ++codes) body.erase(at, kMarkEnd.size());
  EXPECT_EQ(codes, d.readings.size());  // one after every table value
  const auto stray =
      std::find_if(body.begin(), body.end(), [](char c) { return isControl(c) && c != '\r' && c != '\n'; });
  EXPECT_TRUE(stray == body.end()) << ::testing::PrintToString(
      body.substr(static_cast<size_t>(std::max<std::ptrdiff_t>(stray - body.begin() - 40, 0)), 80));

  const auto lines = crlfLines(printed);
  const auto has = [&](const std::string& line) { return std::find(lines.begin(), lines.end(), line) != lines.end(); };
  const std::string printedTitle = "[ " + blanked(kStack) + msg(114) + " " + blanked(kSite) + " ]";
  EXPECT_EQ(lines.front(), kStart + " " + centred(printedTitle));
  EXPECT_TRUE(has(underscoreLine(msg(134), blanked(kSite))));
  EXPECT_TRUE(has(underscoreLine(msg(71) + ":", blanked(kStack))));
  EXPECT_TRUE(has(underscoreLine(msg(72), blanked(kShift))));
  EXPECT_TRUE(has(underscoreLine(msg(136), blanked(kName))));
  const std::string quantity = "PPM " + blanked(kName);
  EXPECT_TRUE(has(spacedLine(msg(42) + ":" + msg(41) + ":" + msg(40), msg(169) + " " + quantity)));  // the table's
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [&](const std::string& l) { return l.starts_with(msg(133) + " TEXTS ") && l.ends_with(quantity); }),
            1);  // the chart's title
  // The table's rows: each value followed by the mark end code.
  for (size_t r = 0; r < 2; ++r) {
    std::string row = shortDuration(static_cast<long>(10 * r + 1) * KnownDataSet::kIntervalSeconds) + " ";
    for (size_t i = 10 * r; i < d.readings.size() && i < 10 * r + 10; ++i)
      row += picture(units(d.readings[i]), 4, 2) + kMarkEnd;
    EXPECT_TRUE(has(row + " ")) << r;
  }
}

}  // namespace
}  // namespace e2e

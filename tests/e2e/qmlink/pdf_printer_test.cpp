// Printing to a pdf: target with the shipped printer setup: the pages of the
// PDF read back with the PDF tools, against the byte stream a file: target
// gets from the same reports in the same program run.
#include <sys/wait.h>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "harness/cp437.h"
#include "qmlink/analysis_test.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The standard output of a command line (its arguments are paths of the work
// directory, which hold no character the shell treats specially).
std::string commandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  ::pclose(pipe);
  return out;
}

bool havePdfTools() {
  for (const char* tool : {"pdftotext", "pdfinfo", "pdffonts"})
    if (commandOutput(std::string("command -v ") + tool).empty()) return false;
  return true;
}

std::string rightTrimmed(std::string s) {
  s.erase(s.find_last_not_of(" \r") + 1);
  return s;
}

// A line's words, one blank between two: pdftotext lays out the columns of
// a line by its own measure, so the runs of blanks between words are not kept.
std::string words(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] != ' ') {
      out += line[i];
    } else if (!out.empty() && out.back() != ' ') {
      out += ' ';
    }
  }
  return rightTrimmed(out);
}

// A page as the lines that hold something.
using Page = std::vector<std::string>;

Page printedLines(const std::string& text, const std::function<std::string(const std::string&)>& decode = {}) {
  Page lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (decode) line = decode(line);
    line = words(line);
    if (!line.empty()) lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

// What a stream of the shipped printer setup puts on paper: its codes taken
// out (ESC with the one byte of each of its sequences, SI, DC2), code page
// 437 as UTF-8, a page for each form feed.
std::vector<Page> pagesOfStream(const std::string& bytes) {
  const auto decode = [](const std::string& line) { return cp437ToUtf8(rightTrimmed(line)); };
  std::vector<Page> pages;
  std::string page;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\x1b') {
      ++i;
    } else if (c == '\f') {
      pages.push_back(printedLines(page, decode));
      page.clear();
    } else if (c != '\x0f' && c != '\x12') {
      page += c;
    }
  }
  if (!printedLines(page).empty()) pages.push_back(printedLines(page, decode));
  return pages;
}

// The pages of a PDF as pdftotext lays them out.
std::vector<Page> pagesOfPdf(const fs::path& pdf) {
  const std::string text = commandOutput("pdftotext -layout '" + pdf.string() + "' -");
  std::vector<Page> pages;
  size_t start = 0;
  for (size_t end; (end = text.find('\f', start)) != std::string::npos; start = end + 1)
    pages.push_back(printedLines(text.substr(start, end - start)));
  return pages;
}

int pageCount(const fs::path& pdf) {
  std::smatch m;
  const std::string info = commandOutput("pdfinfo '" + pdf.string() + "'");
  return std::regex_search(info, m, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(m[1]) : -1;
}

// The fonts pdffonts lists, name and whether embedded: "DejaVuSansMono-Bold yes".
std::set<std::string> fontsOf(const fs::path& pdf) {
  std::set<std::string> fonts;
  const std::string listing = commandOutput("pdffonts '" + pdf.string() + "'");
  const std::regex row("^(?:[A-Z]{6}\\+)?(\\S+)\\s+.*\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$");
  for (const Page& lines = printedLines(listing); const std::string& line : lines) {
    std::smatch m;
    if (std::regex_match(line, m, row)) fonts.insert(m[1].str() + " " + m[2].str());
  }
  return fonts;
}

// The page box and the words' boxes of every page, by pdftotext -bbox.
struct Extent {
  double pageWidth = 0, leftmost = 1e9, rightmost = 0;
};
Extent extentOf(const fs::path& pdf) {
  Extent e;
  const std::string html = commandOutput("pdftotext -bbox '" + pdf.string() + "' -");
  std::smatch m;
  if (std::regex_search(html, m, std::regex("<page width=\"([0-9.]+)\""))) e.pageWidth = std::stod(m[1]);
  const std::regex word("xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator(); ++it) {
    e.leftmost = std::min(e.leftmost, std::stod((*it)[1]));
    e.rightmost = std::max(e.rightmost, std::stod((*it)[2]));
  }
  return e;
}

std::string lines(const std::vector<Page>& pages) {
  std::string out;
  for (size_t p = 0; p < pages.size(); ++p) {
    out += "--- page " + std::to_string(p + 1) + "\n";
    for (const auto& l : pages[p]) out += l + "\n";
  }
  return out;
}

// Readings that rise and fall through the chart scale 20 to 30 PPM (40 to 60
// counts), so that a table marks some of its cells.
KnownDataSet rising() {
  KnownDataSet d;
  for (int i = 0; i < 60; ++i) d.readings.push_back(20 + (i * 7) % 90);
  return d;
}

class PdfPrinterTest : public AnalysisTest {
 protected:
  void SetUp() override {
    AnalysisTest::SetUp();
    if (IsSkipped()) return;
    // scripts/install-deps.sh installs them with the other packages.
    ASSERT_TRUE(havePdfTools()) << "pdftotext, pdfinfo and pdffonts (Debian's poppler-utils) are not installed";
    // LPT1 is the shipped pdf:REPORTS; LPT2 a file, for the same reports as bytes.
    work.setDeviceMapLine("LPT2", "file:PRINTER.OUT");
  }

  // From the data output menu: a printer run, answering the condensed question.
  ::testing::AssertionResult toPrinter(const std::string& condensed) {
    session->type("2");
    if (auto asked = waitForMessageAt(kMiddleRow, 228); !asked) return asked;
    session->type(condensed);
    if (auto enter = waitForMessageAt(kBottomRow, 5); !enter) return enter;
    session->press(Key::Enter);
    return waitForMenu(85);
  }

  // Output item 2 or 5 over the whole data set; the output menu again.
  ::testing::AssertionResult tableOrChart(const std::string& item, const std::string& period,
                                          const std::string& chartKind = "") {
    session->type(item);
    if (auto a = answerPeriod(period); !a) return a;
    if (auto a = answerSpan("0", "0:9:50"); !a) return a;
    if (!chartKind.empty())
      if (auto a = answerChartKind(chartKind); !a) return a;
    return waitForMenu(85);
  }

  // Output item 0: the page is ejected, and its notice shows under the menu.
  ::testing::AssertionResult ejectPage() {
    session->type("0");
    return waitForMessageAt(kBottomRow, 230);
  }

  // The configuration report, the table, a bar and a point chart.
  ::testing::AssertionResult printReports() {
    session->type("1");
    if (auto menu = waitForMenu(85); !menu) return menu;
    if (auto a = tableOrChart("2", "0:0:10"); !a) return a;
    if (auto a = tableOrChart("5", "0:0:30", "b"); !a) return a;
    return tableOrChart("5", "0:0:30", "p");
  }

  // Leaves the output menu with 9: the run ends, and the main menu shows the
  // file it made on its message row. The file, "" when none.
  fs::path endRun() {
    session->type("9");
    if (!waitForMainMenu()) return {};
    const std::string shown = rightTrimmed(session->row(1));
    if (shown.empty()) return {};
    const fs::path path = fs::path(shown).is_absolute() ? fs::path(shown) : work / shown;
    return fs::exists(path) ? path : fs::path(shown);
  }

  // From the main menu, the setup menu's printer port screen: LPT`n` for the
  // next runs; then the data output menu.
  ::testing::AssertionResult usePrinterPort(const std::string& n) {
    session->type("5");
    if (!session->waitUntil("the setup menu", [&] { return textAt(kBottomRow, 1, msg(12)) == msg(12); }))
      return ::testing::AssertionFailure() << "no setup menu";
    if (auto s = session->settle(); !s) return s;
    session->type("2");
    if (auto a = session->waitUntil("the serial port question", [&] { return textAt(7, 1, msg(174)) == msg(174); }); !a)
      return a;
    if (auto s = session->settle(); !s) return s;
    session->type("1");
    if (auto a = session->waitUntil("the printer port question", [&] { return textAt(7, 1, msg(220)) == msg(220); }); !a)
      return a;
    if (auto s = session->settle(); !s) return s;
    session->type(n);
    if (auto s = session->settle(); !s) return s;
    session->type("9");
    if (auto m = waitForMainMenu(); !m) return m;
    session->type("6");
    return waitForMenu(73);
  }
};

// The same reports to pdf:REPORTS and to a file: the PDF's text is the
// stream's text page for page, its pages are the stream's form feeds, its
// font is embedded, and only marked values are drawn in the bold face.
TEST_F(PdfPrinterTest, ThePdfHoldsThePagesTheStreamPrints) {
  loadDataSet("RISING", rising());
  ASSERT_FALSE(HasFatalFailure());

  // Condensed at 12 per inch, 160 columns: the table's lines stay on the page.
  ASSERT_TRUE(toPrinter("y"));
  ASSERT_TRUE(tableOrChart("2", "0:0:10"));
  const fs::path condensed = endRun();
  ASSERT_TRUE(fs::exists(condensed)) << "shown: " << condensed << "\n" << session->screenDump();
  EXPECT_EQ(condensed.parent_path(), work / "REPORTS");
  EXPECT_TRUE(std::regex_match(condensed.filename().string(),
                               std::regex("\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d_RISING\\.pdf")))
      << condensed;
  const Extent e = extentOf(condensed);
  EXPECT_GT(e.pageWidth, 0);
  EXPECT_GE(e.leftmost, 0);
  EXPECT_LE(e.rightmost, e.pageWidth);
  const auto condensedPages = pagesOfPdf(condensed);
  size_t longest = 0;
  for (const Page& page : condensedPages)
    for (const std::string& line : page) longest = std::max(longest, decodeUtf8(line).size());
  EXPECT_GT(longest, 96u) << "no line longer than 12 per inch holds:\n" << lines(condensedPages);
  EXPECT_EQ(fontsOf(condensed), (std::set<std::string>{"DejaVuSansMono yes"}));

  // A chart scale marks the table's cells inside it: to the PDF, then to the file.
  session->type("6");
  ASSERT_TRUE(waitForMenu(73));
  ASSERT_TRUE(toPrinter("n"));
  // A new sheet first, so that this run and the file's start from the same
  // page state (the lines an earlier run used carry over to the next).
  ASSERT_TRUE(ejectPage());
  session->type("6");
  ASSERT_TRUE(answerChartScale("20", "30"));
  ASSERT_TRUE(waitForMenu(85));
  ASSERT_TRUE(printReports());
  const fs::path pdf = endRun();
  ASSERT_TRUE(fs::exists(pdf)) << "shown: " << pdf << "\n" << session->screenDump();
  EXPECT_NE(pdf, condensed);

  ASSERT_TRUE(usePrinterPort("2"));
  ASSERT_TRUE(toPrinter("n"));
  ASSERT_TRUE(ejectPage());
  ASSERT_TRUE(printReports());
  EXPECT_EQ(endRun(), fs::path()) << "a file: target makes no file of its own to show";
  const std::string stream = work.read("PRINTER.OUT");
  ASSERT_NE(stream.find("\x1b" "E"), std::string::npos) << "no marked value in the table";

  // A sheet is a page, also one the stream ejects with nothing on it.
  const auto want = pagesOfStream(stream), got = pagesOfPdf(pdf);
  EXPECT_EQ(pageCount(pdf), static_cast<int>(std::count(stream.begin(), stream.end(), '\f')));
  ASSERT_EQ(got.size(), want.size()) << "the PDF's pages:\n" << lines(got) << "the stream's pages:\n" << lines(want);
  for (size_t page = 0; page < got.size(); ++page) EXPECT_EQ(got[page], want[page]) << "page " << page + 1;
  EXPECT_EQ(fontsOf(pdf), (std::set<std::string>{"DejaVuSansMono yes", "DejaVuSansMono-Bold yes"}));
}

// A table of some pages, after a configuration report in an earlier run to
// a pdf: target and to a file: one. Each PDF is new paper: its first sheet
// is as full as the next ones (the lines the earlier run used stay with that
// run's paper), and a page of the table that fills its sheet and the form
// feed after it make one sheet, never a blank one.
TEST_F(PdfPrinterTest, EveryRunIsNewPaperAndNoSheetIsBlank) {
  KnownDataSet d;
  for (int i = 0; i < 1700; ++i) d.readings.push_back(20 + (i * 7) % 90);
  loadDataSet("LONG", d);
  ASSERT_FALSE(HasFatalFailure());
  // From the data output menu, a printer run of the table or of the
  // configuration report; the main menu after it, and the file it made.
  const auto printRun = [&](bool ofTable) -> fs::path {
    if (!toPrinter("n")) return {};
    if (ofTable) {
      session->type("2");
      if (!answerPeriod("0:0:10") || !answerSpan("0", longDuration(10L * d.lastIndex()))) return {};
    } else {
      session->type("1");
    }
    if (!waitForMenu(85)) return {};
    return endRun();
  };
  for (const std::string earlier : {"pdf", "file"}) {
    SCOPED_TRACE("after a run to the " + earlier + ": target");
    if (earlier == "file") {
      ASSERT_TRUE(usePrinterPort("2"));
    }
    const fs::path reportFile = printRun(false);
    ASSERT_TRUE(waitForMainMenu());
    ASSERT_EQ(fs::exists(reportFile), earlier == "pdf") << "shown: " << reportFile << "\n" << session->screenDump();
    if (earlier == "file") {
      ASSERT_NE(work.read("PRINTER.OUT").find("\r\n"), std::string::npos) << "the report did not reach the file";
      ASSERT_TRUE(usePrinterPort("1"));
    } else {
      session->type("6");
      ASSERT_TRUE(waitForMenu(73));
    }
    const fs::path pdf = printRun(true);
    ASSERT_TRUE(fs::exists(pdf)) << "shown: " << pdf << "\n" << session->screenDump();
    const auto pages = pagesOfPdf(pdf);
    ASSERT_GE(pages.size(), 4u) << lines(pages);
    EXPECT_EQ(pageCount(pdf), static_cast<int>(pages.size()));
    for (size_t page = 0; page < pages.size(); ++page) EXPECT_FALSE(pages[page].empty()) << "page " << page + 1;
    // The first sheet as full as one the table begins after its form feed
    // (the table's first page takes one line more, onto the next sheet).
    EXPECT_EQ(pages[0].front(), pages[2].front());
    EXPECT_EQ(pages[0].size(), pages[2].size()) << lines(pages);
    EXPECT_EQ(pages[0].size(), 65u) << "the title, a blank line, two label lines and 62 rows";
  }
}

// A run never replaces a file: where the name of its second is taken, as by
// a run that ended earlier in the same second, it gets "-2", and the file
// that was there stays as it was.
TEST_F(PdfPrinterTest, ARunInTheSecondOfAnotherMakesAFileOfItsOwn) {
  loadDataSet("QUICK", rising());
  ASSERT_FALSE(HasFatalFailure());
  // The name every second of the next minute would give (the program's clock
  // is this computer's: the start-up questions were answered with Enter).
  fs::create_directory(work / "REPORTS");
  const std::string earlier = "a run that ended earlier";
  std::vector<std::string> taken;
  for (std::time_t t = std::time(nullptr) - 1, end = t + 61; t < end; ++t) {
    char name[64];
    std::strftime(name, sizeof name, "%Y-%m-%d_%H-%M-%S_QUICK", std::localtime(&t));
    taken.push_back(name);
    work.write("REPORTS/" + taken.back() + ".pdf", earlier);
  }
  std::vector<fs::path> made;
  for (int run = 0; run < 2; ++run) {
    if (run > 0) {
      session->type("6");
      ASSERT_TRUE(waitForMenu(73));
    }
    ASSERT_TRUE(toPrinter("n"));
    made.push_back(endRun());
    ASSERT_TRUE(fs::exists(made.back())) << "shown: " << made.back() << "\n" << session->screenDump();
    const std::string name = made.back().filename().string();
    ASSERT_TRUE(name.ends_with("-2.pdf") || name.ends_with("-3.pdf")) << name;
    EXPECT_NE(std::find(taken.begin(), taken.end(), name.substr(0, name.size() - 6)), taken.end()) << name;
    EXPECT_EQ(pageCount(made.back()), 1) << name;
  }
  EXPECT_NE(made[0], made[1]);
  for (const std::string& name : taken) EXPECT_EQ(work.read("REPORTS/" + name + ".pdf"), earlier) << name;
}

// A directory of accented letters: the notice shows them as letters, and
// names the file made there.
TEST_F(PdfPrinterTest, TheNoticeShowsTheLettersOfTheHostsNames) {
  work.setDeviceMapLine("LPT1", "pdf:B\u00e9richte");
  loadDataSet("ACCENT", rising());
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(toPrinter("n"));
  const fs::path made = endRun();
  ASSERT_TRUE(fs::exists(made)) << "shown: " << made << "\n" << session->screenDump();
  EXPECT_EQ(made.parent_path(), work / "B\u00e9richte");
  EXPECT_TRUE(rightTrimmed(session->row(1)).starts_with("B\u00e9richte/")) << session->row(1);
}

}  // namespace
}  // namespace e2e

// The pdf: printer target: one PDF a run under a name of its own, its pages
// read back with the poppler tools.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/cp437.h"
#include "platform/linux/linux_printer.h"
#include "platform/linux/pdf_run.h"
#include "unit/config/error_number.h"
#include "unit/platform/host_directory.h"

namespace qm::host {
namespace {

namespace fs = std::filesystem;

// The standard output of a shell command line.
std::string Output(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return out;
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
  pclose(pipe);
  return out;
}

std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
  return names;
}

const PrintRun kRun{"RUN1", "12-20-2026", "14:32:07"};

class PdfPrinterTest : public test::HostDirectory {
 protected:
  LinuxPrinter printerFor(const std::string& dir, DeviceMap::Paper paper = DeviceMap::Paper::A4, int marginMm = 10) {
    DeviceMap devices;
    devices.lpt[1] = "pdf:" + dir;
    devices.paper = paper;
    devices.marginMm = marginMm;
    return LinuxPrinter(devices);
  }
  // The file one run of `stream` makes.
  std::string print(const std::string& stream, DeviceMap::Paper paper = DeviceMap::Paper::A4, int marginMm = 10) {
    LinuxPrinter printer = printerFor((root / "out").string(), paper, marginMm);
    printer.open("LPT1:", kRun);
    printer.write(stream);
    printer.close();
    return printer.madeFile();
  }
};

TEST(PdfBaseName, DateTimeAndTheDataSetName) {
  struct Case { PrintRun run; const char* name; };
  const Case cases[] = {
      {kRun, "2026-12-20_14-32-07_RUN1"},
      {{"None", "01-02-1999", "00:00:59"}, "1999-01-02_00-00-59_None"},
      {{"A B/..\x81*", "12-20-2026", "14:32:07"}, "2026-12-20_14-32-07_A_B"},
      {{"(not saved)", "12-20-2026", "14:32:07"}, "2026-12-20_14-32-07_not_saved"},
      {{"***", "12-20-2026", "14:32:07"}, "2026-12-20_14-32-07_REPORT"},
  };
  for (const auto& c : cases) EXPECT_EQ(PdfBaseName(c.run), c.name);
  // A run without a time of its own is named by the host's clock.
  EXPECT_TRUE(std::regex_match(PdfBaseName({"RUN2", "", ""}), std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d_RUN2)")));
}

// Each run makes a new file, the directory made on the first; a name that is
// taken (the same second) gets a number; nothing else is left behind.
TEST_F(PdfPrinterTest, EveryRunMakesANewFile) {
  put("out/2026-12-20_14-32-07_RUN1-2.pdf", "someone else's");
  LinuxPrinter printer = printerFor((root / "out" / "new").string());
  std::vector<std::string> made;
  for (int run = 0; run < 3; ++run) {
    printer.open("LPT1:", kRun);
    EXPECT_TRUE(printer.isOpen());
    printer.write("page\r\n\f");
    printer.close();
    EXPECT_FALSE(printer.isOpen());
    made.push_back(printer.madeFile());
    // Made as the program's other files are (0666 less the umask), not for its owner alone.
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(made.back()).permissions()), 0666 & ~mask);
  }
  const std::string dir = (root / "out" / "new").string() + "/";
  EXPECT_EQ(made, (std::vector<std::string>{dir + "2026-12-20_14-32-07_RUN1.pdf", dir + "2026-12-20_14-32-07_RUN1-2.pdf",
                                            dir + "2026-12-20_14-32-07_RUN1-3.pdf"}));
  EXPECT_EQ(Names(root / "out" / "new"), (std::set<std::string>{"2026-12-20_14-32-07_RUN1.pdf",
                                                                "2026-12-20_14-32-07_RUN1-2.pdf",
                                                                "2026-12-20_14-32-07_RUN1-3.pdf"}));
  EXPECT_EQ(content("out/2026-12-20_14-32-07_RUN1-2.pdf"), "someone else's");
  EXPECT_EQ(content("out/new/2026-12-20_14-32-07_RUN1.pdf").substr(0, 5), "%PDF-");
}

// Below the working directory the file is named from there, as the operator would type it.
TEST_F(PdfPrinterTest, TheMadeFileIsNamedFromTheWorkingDirectory) {
  const fs::path here = fs::current_path() / ("pdf-test-" + std::to_string(getpid()));
  for (const std::string& dir : {here.string(), here.filename().string() + "/./x/.."}) {
    LinuxPrinter printer = printerFor(dir);
    printer.open("LPT1:", kRun);
    printer.close();
    EXPECT_EQ(printer.madeFile(), here.filename().string() + "/2026-12-20_14-32-07_RUN1.pdf") << dir;
    fs::remove_all(here);
  }
}

// The text comes back as Unicode at its place on the line, code page 437
// graphics included; each form feed ends a page; the font is embedded.
TEST_F(PdfPrinterTest, ThePagesHoldTheStreamsText) {
  const std::string made = print(
      "QM-7 report\r\n"
      "\xC9\xCD\xCD\xBB  \x82t\x82 \xF8" "C\r\n"
      "\x1B" "Emarked\x1B" "F plain \x1B" "4oblique\x1B" "5\r\n"
      "\f"
      "   second page\r\n"
      "\f"
      "third\r\n",
      DeviceMap::Paper::A4, 0);
  ASSERT_FALSE(made.empty());
  EXPECT_TRUE(std::regex_search(Output("pdfinfo " + made), std::regex("Pages: +3\n")));

  // As Unicode text, and at its columns of 1/10 inch: without a margin the
  // page has the printer's own size, and the A4 margin is one column.
  const std::string text = Output("pdftotext -layout " + made + " -");
  const std::string columns = Output("pdftotext -fixed 7.2 " + made + " -");
  for (const char* line : {"QM-7 report", "╔══╗  été °C", "marked plain oblique", "   second page", "third"}) {
    EXPECT_NE(columns.find(std::string(" ") + line + "\n"), std::string::npos) << line << " in\n" << columns;
    const std::string words = std::regex_replace(line, std::regex("^ +| (?= )"), "");
    EXPECT_NE(text.find(words + "\n"), std::string::npos) << words << " in\n" << text;
  }
  EXPECT_EQ(std::count(text.begin(), text.end(), '\f'), 3);

  // The faces used, each embedded as a subset.
  const std::string fonts = Output("pdffonts " + made);
  for (const char* face : {"DejaVuSansMono ", "DejaVuSansMono-Bold ", "DejaVuSansMono-Oblique "})
    EXPECT_TRUE(std::regex_search(fonts, std::regex(std::string("[A-Z]{6}\\+") + face + ".* yes +yes +yes")))
        << face << " in\n" << fonts;
}

// The page box of each paper, and the printer's page on it: smaller alike
// both ways so that it stays within the margin, centred, never larger than
// its own size. A condensed table of full 160-column lines (8 inches) over
// more than a page: its first line begins at the page's left edge and its
// last character ends at the right one; the 66th line is at the foot of the
// page, and every word of every page lies within the margin.
TEST_F(PdfPrinterTest, ThePageLiesWithinTheMarginOnEitherPaper) {
  struct Case { DeviceMap::Paper paper; int marginMm; double width, height, scale; };
  const Case cases[] = {
      {DeviceMap::Paper::A4, 10, 595.276, 841.89, 190 / 203.2},      // the width decides
      {DeviceMap::Paper::Letter, 10, 612, 792, (279.4 - 20) / 279.4},  // the height decides
      {DeviceMap::Paper::Letter, 30, 612, 792, (215.9 - 60) / 203.2},  // the width again
      {DeviceMap::Paper::A4, 0, 595.276, 841.89, 1},  // the printer's own size, not more
  };
  std::string table = "\x1bM\x0f";
  for (int line = 1; line <= 70; ++line) table += "L" + std::string(158, 'W') + "E\r\n";
  const std::regex wordBox(R"re(xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([A-Z]+)<)re");
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << " pt wide, margin " << c.marginMm << " mm");
    const std::string made = print(table, c.paper, c.marginMm);
    char size[64];
    std::snprintf(size, sizeof size, "Page size: +%g x %g pts", c.width, c.height);
    EXPECT_TRUE(std::regex_search(Output("pdfinfo " + made), std::regex(size)));
    const double margin = c.marginMm * 72 / 25.4;
    const double pageWidth = 576 * c.scale, pageHeight = 792 * c.scale;
    const double left = (c.width - pageWidth) / 2, top = (c.height - pageHeight) / 2;
    const std::string boxes = Output("pdftotext -bbox " + made + " -");
    int words = 0;
    double lowest = 0;
    for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), wordBox); it != std::sregex_iterator(); ++it) {
      const double xMin = std::stod((*it)[1]), yMin = std::stod((*it)[2]), xMax = std::stod((*it)[3]),
                   yMax = std::stod((*it)[4]);
      ASSERT_EQ((*it)[5].length(), 160u) << "a line of the table broken up";
      EXPECT_NEAR(xMin, left, 0.5);
      EXPECT_NEAR(xMax, left + pageWidth, 0.5);
      EXPECT_GE(yMin, std::max(margin, top) - 0.5);
      EXPECT_LE(yMax, c.height - std::max(margin, top) + 0.5);
      EXPECT_GE(xMin, margin - 0.01);
      EXPECT_LE(xMax, c.width - margin + 0.01);
      if (++words <= 66) lowest = std::max(lowest, yMax);
    }
    EXPECT_EQ(words, 70);
    EXPECT_NEAR(lowest, top + pageHeight, 12 * c.scale * 0.5);
    EXPECT_TRUE(std::regex_search(Output("pdfinfo " + made), std::regex("Pages: +2\n")));
    fs::remove_all(root / "out");
  }
}

// A directory that cannot be made, or a font that is not there: the printer
// is not ready (68) and says why; no file is left.
TEST_F(PdfPrinterTest, APrinterThatCannotOpenIsNotReady) {
  put("blocker", "a file where the directory should be");
  LinuxPrinter printer = printerFor((root / "blocker" / "reports").string());
  try {
    printer.open("LPT1:", kRun);
    FAIL() << "opened";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, 68);
    EXPECT_EQ(e.detail, "LPT1 = pdf:" + (root / "blocker" / "reports").string() + ": a part of the path is not a directory");
  }
  EXPECT_FALSE(printer.isOpen());
}

TEST_F(PdfPrinterTest, AMissingFontNamesThePackage) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, fontconfig not yet started
  put("fonts.conf", "<?xml version=\"1.0\"?><fontconfig><cachedir>" + (root / "cache").string() +
                        "</cachedir></fontconfig>");
  const fs::path dir = root / "out";
  EXPECT_EXIT(
      {
        setenv("FONTCONFIG_FILE", (root / "fonts.conf").c_str(), 1);
        LinuxPrinter printer = printerFor(dir.string());
        try {
          printer.open("LPT1:", kRun);
        } catch (const RunTimeError& e) {
          std::fprintf(stderr, "%d %s\n", e.number, e.detail.c_str());
          _exit(fs::is_empty(dir) ? 3 : 4);
        }
        _exit(5);
      },
      ::testing::ExitedWithCode(3),
      "68 LPT1 = pdf:.*: no font DejaVu Sans Mono \\(install fonts-dejavu-core\\)");
}

// A disk that fills during the run: the error of the write, and neither the
// temporary file nor one under the final name stays.
TEST_F(PdfPrinterTest, AFailedRunLeavesNoFile) {
  const fs::path dir = root / "out";
  std::string pages;
  for (int page = 0; page < 200; ++page) pages += "page " + std::to_string(page) + " of many\r\n\f";
  EXPECT_EXIT(
      {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 4000;
        setrlimit(RLIMIT_FSIZE, &limit);
        LinuxPrinter printer = printerFor(dir.string());
        int error = 0;
        try {
          printer.open("LPT1:", kRun);
          printer.write(pages);
          printer.close();
        } catch (const RunTimeError& e) {
          error = e.number;
        }
        _exit(error == 61 && !printer.isOpen() && printer.madeFile().empty() && fs::is_empty(dir) ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "");
}

// Every printable code page 437 byte is drawn as its own glyph and reads
// back as its Unicode character; on lines that mix the looks, and with a look
// that comes back on a later line, each word is in its own face.
TEST_F(PdfPrinterTest, EveryByteAndEveryLookReadsBackAsPrinted) {
  std::string stream, rows;
  for (int b = 0x21; b < 0xFF; ++b) {
    stream += static_cast<char>(b);
    rows += EncodeUtf8(Cp437ToUnicode(static_cast<std::uint8_t>(b)));
    if ((b - 0x20) % 32 == 0 || b == 0xFE) {
      stream += "\r\n";
      rows += "\n";
    }
  }
  stream += "plain \x1B" "Ebold\x1B" "F again \x1B" "4slant\x1B" "5 \x1B" "E\x1B" "4both\x1B" "5\x1B" "F end\r\n"
            "\x1B" "Eback\x1B" "F here\r\n";
  const std::string made = print(stream);
  ASSERT_FALSE(made.empty());
  EXPECT_EQ(Output("pdftotext -layout " + made + " -").substr(0, rows.size()), rows);

  // The look pdftohtml gives each word (from the face its glyphs are in).
  const std::string xml = Output("pdftohtml -xml -i -q -stdout " + made);
  std::map<std::string, std::string> lookOf;
  const std::regex text(R"re(<text [^>]*>(.*?)</text>)re"), tag("<[^>]*>");
  for (std::sregex_iterator m(xml.begin(), xml.end(), text), end; m != end; ++m) {
    const std::string marked = (*m)[1];
    const std::string look = std::string(marked.find("<b>") != std::string::npos ? "bold" : "") +
                             (marked.find("<i>") != std::string::npos ? "italic" : "");
    std::istringstream words(std::regex_replace(marked, tag, ""));
    for (std::string word; words >> word;) lookOf[word] = look;
  }
  const std::pair<const char*, const char*> want[] = {
      {"plain", ""}, {"bold", "bold"}, {"again", ""}, {"slant", "italic"}, {"both", "bolditalic"},
      {"end", ""},   {"back", "bold"}, {"here", ""}};
  for (const auto& [word, look] : want) EXPECT_EQ(lookOf[word], look) << word << " in\n" << xml;
}

}  // namespace
}  // namespace qm::host

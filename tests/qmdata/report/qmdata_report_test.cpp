// qmdata report against qmlink itself: for each table of answers, the bytes
// of `qmdata report ... -o x.prn` equal the stream qmlink, started afresh on
// the platform fakes, sends its printer when the same file is loaded and the
// same reports are printed with the same answers in one printer run. Then
// the refusals of the screens, the usage errors, the PDF and the outputs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/language_items.h"
#include "config/setup_files.h"
#include "platform/cp437.h"
#include "platform/fake/fake_platform.h"
#include "program.h"
#include "shell/program_run.h"

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
void Spit(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

const fs::path kInstall = QM_INSTALL_DIR;
const fs::path kSamples = fs::path(QMDATA_TEST_DIR) / "../../tools/qm7sim/samples";

// Message n of a language file in the installation, in code page 437.
std::string Message(const std::string& languageFile, int n) {
  qm::MessageTable messages;
  qm::ReadLanguageItems(Slurp(kInstall / languageFile), messages);
  return messages(n);
}

// The installation's SETUP.PGM naming another language file.
std::string SetupNaming(const std::string& languageFile) {
  qm::ProgramSetup s;
  int count = 0;
  qm::ParseProgramSetup(Slurp(kInstall / "SETUP.PGM"), s, count);
  s.languageFile = languageFile;
  return qm::FormatProgramSetup(s, count);
}

// One printer run: the file, the printer setup, the language, the reports and their answers.
struct RunCase {
  const char* what;
  std::string file;      // a sample data file, "ONEBYTE"
  std::string wholeTime;  // the file's whole time as typed: what --to left out stands for
  std::string kinds;     // as qmdata takes them
  std::string period{}, from{}, to{}, window{}, chart{}, scaleLow{}, scaleHigh{}, offset{};
  bool condensed = false;
  std::string language = "QM7ENG.TXT";
  std::string printer = "SETUP.PRN";
};

// The keys for the output actions menu that print those reports with those answers.
std::string OutputKeys(const RunCase& c) {
  const std::string span = c.from + "\r" + (c.to.empty() ? c.wholeTime : c.to) + "\r";
  std::string keys;
  if (!c.offset.empty()) keys += "7" + c.offset + "\r";
  if (!c.scaleLow.empty()) keys += "6" + c.scaleLow + "\r" + c.scaleHigh + "\r";
  std::stringstream kinds(c.kinds);
  for (std::string kind; std::getline(kinds, kind, ',');) {
    if (kind == "config") keys += "1";
    if (kind == "table") keys += "2" + c.period + "\r" + (c.period.empty() ? "" : span);
    if (kind == "average") keys += "2\r";
    if (kind == "weighted") keys += "3" + c.period + "\r" + span;
    if (kind == "window") keys += "4" + c.window + "\r" + span + "\r";  // the window's report waits for Enter
    if (kind == "chart") {
      const std::string kindText = Message(c.language, c.chart == "point" ? 238 : 239);
      keys += "5" + c.period + "\r" + span + kindText.substr(0, 1);
    }
  }
  return keys;
}

// What qmlink sends its printer: started on the fakes in a working directory
// of the installation's files, the file loaded by its name, output to the
// printer (the condensed question answered where it is asked), the reports,
// and the output left with 9.
std::string QmlinkStream(const RunCase& c) {
  qm::fake::FakePlatform os;
  qm::Program p{os.platform};
  auto& files = os.files.files;
  files["SETUP.PGM"] = SetupNaming(c.language);
  files[c.language] = Slurp(kInstall / c.language);
  const std::string printer = Slurp(kInstall / c.printer);
  files["SETUP.PRN"] = printer;
  files["DATA\\" + c.file + ".DAT"] = Slurp(kSamples / (c.file + ".DAT"));
  os.files.directories.insert("DATA");
  qm::PrinterSetup s;
  int count = 0;
  qm::ParsePrinterSetup(printer, s, count);
  const std::string condensed = s.condensedOnCode.empty() ? "" : c.condensed ? "y" : "n";
  os.keys.press("\r\r\r2" + c.file + "\r2" + condensed + "\r" + OutputKeys(c) + "9");
  try {
    qm::RunProgram(p);
  } catch (const qm::fake::ScriptExhausted&) {
  }
  return os.printer.bytes;
}

struct CommandRun {
  int status = 0;
  std::string out, err;
};

struct QmdataReport : ::testing::Test {
  QmdataReport() {
    dir = fs::temp_directory_path() /
          ("qmdata_report_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir / "setup");
    for (const auto& e : fs::directory_iterator(kInstall))
      if (e.is_regular_file()) fs::copy_file(e.path(), dir / "setup" / e.path().filename());
  }
  ~QmdataReport() override {
    std::error_code ignored;
    fs::remove_all(dir, ignored);
  }
  CommandRun qmdata(const std::string& args) const {
    const std::string command = "cd " + dir.string() + " && timeout 60 " + QMDATA_BINARY + " report " + args +
                                " --setup " + (dir / "setup").string() + " >" + (dir / "stdout").string() + " 2>" +
                                (dir / "stderr").string() + " </dev/null";
    CommandRun r;
    r.status = WEXITSTATUS(std::system(command.c_str()));
    r.out = Slurp(dir / "stdout");
    r.err = Slurp(dir / "stderr");
    return r;
  }
  static std::string sample(const std::string& name) { return (kSamples / (name + ".DAT")).string(); }
  fs::path dir;
};

// The command line of a case.
std::string Arguments(const RunCase& c) {
  std::string a = c.kinds + " " + QmdataReport::sample(c.file);
  const auto add = [&](const char* option, const std::string& value) {
    if (!value.empty()) a += std::string(" ") + option + " " + value;
  };
  add("--period", c.period), add("--from", c.from), add("--to", c.to), add("--window", c.window);
  add("--chart", c.chart), add("--offset", c.offset);
  if (!c.scaleLow.empty()) a += " --scale " + c.scaleLow + ":" + c.scaleHigh;
  if (c.condensed) a += " --condensed";
  if (c.language != "QM7ENG.TXT") a += " --language " + c.language.substr(3, 3);
  if (c.printer != "SETUP.PRN") a += " --printer setup/" + c.printer;
  return a;
}

const RunCase kRuns[] = {
    {"config", "ONEBYTE", "0:3:20", "config"},
    {"config condensed", "ONEBYTE", "0:3:20", "config", "", "", "", "", "", "", "", "", true},
    {"config on a plain printer", "TWOBYTE", "1:23:20", "config", "", "", "", "", "", "", "", "", false, "QM7ENG.TXT",
     "PLAIN.PRN"},
    {"config in German", "ONEBYTE", "0:3:20", "config", "", "", "", "", "", "", "", "", false, "QM7DEU.TXT"},
    {"table of an hour, whole span", "ONEBYTE", "0:3:20", "table", "0:1:0"},
    {"table of ten minutes, a span", "ONEBYTE", "0:3:20", "table", "0:0:10", "0:0:30", "0:2:0"},
    {"table of a minute, over-range readings", "OVRANGE", "1:15:0", "table", "0:1:0", "", "1:0:0"},
    {"table's empty period: the whole data set", "TWOBYTE", "1:23:20", "table"},
    {"average", "OVRANGE", "1:15:0", "average"},
    {"weighted", "TWOBYTE", "1:23:20", "weighted", "0:5:0", "0:1:0", "1:0:0"},
    {"weighted, a reference period of 7 s", "OVRANGE", "1:15:0", "weighted", "0:0:7"},
    {"window then a table of its period", "OVRANGE", "1:15:0", "window,table", "0:1:30", "", "1:0:0", "3"},
    {"window of a span", "TWOBYTE", "1:23:20", "window", "", "0:1:0", "0:30:0", "12"},
    {"bar chart", "ONEBYTE", "0:3:20", "chart", "0:0:5", "", "", "", "bar"},
    {"point chart with a scale", "OVRANGE", "1:15:0", "chart", "0:2:0", "0:10:0", "1:0:0", "", "point", "10", "40"},
    {"offset, then config, table and chart", "ONEBYTE", "0:3:20", "config,table,chart", "0:0:10", "", "0:1:40", "",
     "bar", "", "", "1.5"},
    {"all in German, condensed, scale and offset", "TWOBYTE", "1:23:20", "config,table,weighted,window,average,chart",
     "0:2:0", "0:0:30", "1:0:0", "5", "point", "100", "600", "-20", true, "QM7DEU.TXT"},
    {"French table and chart on a plain printer", "OVRANGE", "1:15:0", "table,chart", "0:3:0", "", "", "", "bar", "",
     "", "", false, "QM7FRN.TXT", "PLAIN.PRN"},
};

TEST_F(QmdataReport, PrinterBytesAreQmlinksForTheSameAnswers) {
  for (const RunCase& c : kRuns) {
    SCOPED_TRACE(c.what);
    fs::remove(dir / "x.prn");
    const CommandRun r = qmdata(Arguments(c) + " -o x.prn");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string expected = QmlinkStream(c);
    ASSERT_GT(expected.size(), 20u);
    EXPECT_EQ(Slurp(dir / "x.prn"), expected);
  }
}

// Standard output gets the same bytes as a file.
TEST_F(QmdataReport, StandardOutputGetsTheStream) {
  const RunCase& c = kRuns[5];
  const CommandRun r = qmdata(Arguments(c) + " -o -");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, QmlinkStream(c));
}

// An answer the screen refuses: its message in the language's words, status 1, nothing written.
TEST_F(QmdataReport, RefusedAnswersGiveTheScreensReason) {
  const struct {
    std::string args;
    int message;  // 0: the field's refusal, in words of the command's own
    std::string words;
  } cases[] = {
      // OVRANGE: 150 readings 30 s apart.
      {"table --period 0:0:45", 112, ""},  // not whole intervals
      {"table --period 9:0:0", 11, ""},    // longer than the data set
      {"chart --chart bar --period 0", 2, ""},
      {"table --period 0:1:0 --from 9:0:0", 11, ""},
      {"table --period 0:1:0 --from 0:10:0 --to 0:5:0", 121, ""},
      {"weighted --period 0:0:0", 2, ""},
      {"window --window 0", 2, ""},
      {"window --window 1.5", 1, ""},
      {"window --window 151", 11, ""},
      {"window --window 100 --from 0:40:0", 11, ""},  // the first window passes the last reading
      {"config --offset 99999999", 240, ""},  // no reading could hold it
      {"config --offset x", 3, ""},
      {"table --period 0:0:0000001", 0, "--period 0:0:0000001: not an answer the field takes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    fs::remove(dir / "x.prn");
    const CommandRun r = qmdata(c.args + " " + sample("OVRANGE") + " -o x.prn");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_FALSE(fs::exists(dir / "x.prn"));
    const std::string words = c.message ? qm::Cp437ToUtf8(Message("QM7ENG.TXT", c.message)) : c.words;
    EXPECT_NE(r.err.find(words), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(sample("OVRANGE")), std::string::npos) << r.err;
  }
  // In the language chosen.
  const CommandRun r = qmdata("table --period 9:0:0 --language Deutsch " + sample("ONEBYTE"));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(qm::Cp437ToUtf8(Message("QM7DEU.TXT", 11))), std::string::npos) << r.err;
}

TEST_F(QmdataReport, UsageErrors) {
  const std::string f = sample("ONEBYTE");
  const char* cases[] = {
      "chart --chart pie --period 0:1:0",
      "weighted",                      // no reference period
      "window",                        // no window length
      "config,graph",
      "config --language Klingon",
      "config --scale 10",
      "config --one -o x.prn",
  };
  for (const char* args : cases) {
    SCOPED_TRACE(args);
    const CommandRun r = qmdata(std::string(args) + " " + f);
    EXPECT_EQ(r.status, 2) << r.err;
    EXPECT_EQ(r.out, "");
  }
  const CommandRun several = qmdata("config " + f + " " + sample("TWOBYTE") + " -o x.prn");
  EXPECT_EQ(several.status, 2);
  EXPECT_FALSE(fs::exists(dir / "x.prn"));
}

// The printable text of a printer stream, line by line: escape sequences and
// control bytes left out, code page 437 as UTF-8, blanks at the ends trimmed.
std::vector<std::string> TextLines(const std::string& stream) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(stream[i]);
    if (b == 0x1b) {
      ++i;  // ESC and its command byte: the setups' codes carry no parameters
    } else if (b == '\n' || b == '\f') {
      const auto first = line.find_first_not_of(' ');
      if (first != std::string::npos) lines.push_back(qm::Cp437ToUtf8(line.substr(first, line.find_last_not_of(' ') - first + 1)));
      line.clear();
    } else if (b >= 32) {
      line += static_cast<char>(b);
    }
  }
  return lines;
}

// Runs of blanks as one: the text extraction sets out columns its own way.
std::string OneBlank(const std::string& text) {
  std::string out;
  for (const char c : text)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

std::string PdfText(const fs::path& pdf, const fs::path& dir) {
  const std::string command = "pdftotext -layout " + pdf.string() + " " + (dir / "text").string();
  EXPECT_EQ(std::system(command.c_str()), 0);
  return OneBlank(Slurp(dir / "text"));
}

int PdfPages(const fs::path& pdf, const fs::path& dir) {
  const std::string command = "pdfinfo " + pdf.string() + " | sed -n 's/^Pages: *//p' >" + (dir / "pages").string();
  EXPECT_EQ(std::system(command.c_str()), 0);
  return std::atoi(Slurp(dir / "pages").c_str());
}

// A PDF holds the text of the stream, in order; with --one each file's run begins a new sheet.
TEST_F(QmdataReport, PdfHoldsTheStreamsText) {
  const RunCase& german = kRuns[3];
  const CommandRun r = qmdata(Arguments(german) + " -o x.pdf");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = PdfText(dir / "x.pdf", dir);
  std::size_t at = 0;
  for (const std::string& streamLine : TextLines(QmlinkStream(german))) {
    const std::string line = OneBlank(streamLine);
    const auto found = text.find(line, at);
    ASSERT_NE(found, std::string::npos) << line << "\n" << text;
    at = found + line.size();
  }
  EXPECT_EQ(PdfPages(dir / "x.pdf", dir), 1);

  const CommandRun one =
      qmdata("config " + sample("ONEBYTE") + " " + sample("TWOBYTE") + " --one -o both.pdf");
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(PdfPages(dir / "both.pdf", dir), 2);
  const std::string both = PdfText(dir / "both.pdf", dir);
  EXPECT_LT(both.find("ONEBYTE"), both.find("TWOBYTE"));
}

// -o DIR: NAME.prn each (NAME.pdf with --pdf), a bad file named and the others
// still done, an existing file kept without --force.
TEST_F(QmdataReport, DirectoryOutputAndItsManners) {
  fs::create_directories(dir / "out");
  Spit(dir / "BAD.DAT", "not a data file\r\n");
  const std::string files = sample("ONEBYTE") + " " + (dir / "BAD.DAT").string() + " " + sample("TWOBYTE");
  CommandRun r = qmdata("config " + files + " -o out/");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("BAD.DAT"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(dir / "out/ONEBYTE.prn"), QmlinkStream(kRuns[0]));
  EXPECT_TRUE(fs::exists(dir / "out/TWOBYTE.prn"));
  EXPECT_FALSE(fs::exists(dir / "out/BAD.prn"));

  Spit(dir / "out/ONEBYTE.prn", "kept");
  r = qmdata("config " + sample("ONEBYTE") + " -o out/ONEBYTE.prn");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("exists already"), std::string::npos) << r.err;
  EXPECT_EQ(Slurp(dir / "out/ONEBYTE.prn"), "kept");
  r = qmdata("config " + sample("ONEBYTE") + " -o out/ONEBYTE.prn --force");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Slurp(dir / "out/ONEBYTE.prn"), QmlinkStream(kRuns[0]));

  r = qmdata("config " + sample("ONEBYTE") + " " + sample("TWOBYTE") + " --pdf -o out");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(PdfPages(dir / "out/TWOBYTE.pdf", dir), 1);
}

}  // namespace

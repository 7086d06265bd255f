// The files shipped for a first run: read with the program's own readers and
// checked against the screens and reports that show their texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "config/language_items.h"
#include "config/setup_files.h"
#include "install/install_dir.h"
#include "platform/device_map.h"
#include "unit/config/error_number.h"

namespace qm {
namespace {

using test::Installed;
using testing::ErrorNumberOf;

// The texts of one shipped language file; M(n) is message n, M.len(n) its length.
struct Language {
  std::string file;
  MessageTable table;
  int loadError = 0;
  const std::string& operator()(int n) const { return table(n); }
  int len(int n) const { return static_cast<int>(table(n).size()); }
};

// Every shipped language file, read once. A file that does not load keeps
// its error for the load test and the texts it got so far.
const std::vector<Language>& Languages() {
  static const std::vector<Language> languages = [] {
    std::vector<Language> all;
    for (const std::string& file : test::InstalledLanguageFiles()) {
      Language l;
      l.file = file;
      l.loadError = ErrorNumberOf([&] { ReadLanguageItems(Installed(file), l.table); });
      all.push_back(std::move(l));
    }
    return all;
  }();
  return languages;
}

const Language& English() {
  for (const Language& l : Languages())
    if (l.file == "QM7ENG.TXT") return l;
  static const Language none;
  return none;
}

// Runs the checks on every language file, naming the file in each failure; a
// failed assertion ends the checks of that file only.
void ForEveryLanguage(const std::function<void(const Language&)>& check) {
  ASSERT_FALSE(English().file.empty()) << "QM7ENG.TXT is not shipped";
  for (const Language& language : Languages()) {
    SCOPED_TRACE(language.file);
    check(language);
  }
}

const ProgramSetup& FirstRunSetup() {
  static const ProgramSetup setup = [] {
    ProgramSetup s;
    int check = 0;
    ParseProgramSetup(Installed("SETUP.PGM"), s, check);
    return s;
  }();
  return setup;
}

// One screen row as the program draws it (columns from 1), to see whether the
// texts fit and stay clear of each other.
struct Row {
  Row& at(int column, const std::string& text) {
    if (column <= last()) clash = true;
    cells.resize(static_cast<size_t>(column - 1), ' ');
    cells += text;
    return *this;
  }
  Row& then(const std::string& text) { return at(last() + 1, text); }
  // A typed field of AskField: "{" one column left of the cursor, then the
  // bar and "}". Column 0 means the cursor stands right after the text.
  Row& field(int column, int width) {
    if (column == 0) column = last() + 1;
    // Text that reaches the brace's column would be overwritten by the field.
    if (column - 1 <= last() &&
        cells.find_first_not_of(' ', static_cast<size_t>(column - 2)) != std::string::npos)
      clash = true;
    cells.resize(static_cast<size_t>(column - 2), ' ');
    cells += "{" + std::string(static_cast<size_t>(width), ' ') + "}";
    return *this;
  }
  int last() const { return static_cast<int>(cells.size()); }
  std::string cells;
  bool clash = false;
};

// A byte a record file may hold besides its line ends: printable ASCII, and in
// a translated language file also the letters and signs of code page 437 (not
// its box and block pieces, where the lead bytes of UTF-8 would fall).
bool TextByte(unsigned char c, bool codePage437Letters) {
  if (c >= 32 && c < 127) return true;
  return codePage437Letters && ((c >= 128 && c <= 175) || (c >= 224 && c <= 254));
}

TEST(InstallFiles, RecordFilesArePlainTextLinesEndedByCrLf) {
  std::vector<std::string> names = {"SETUP.PGM", "SETUP.PRN", "PLAIN.PRN"};
  for (const Language& l : Languages()) names.push_back(l.file);
  for (const std::string& name : names) {
    // The English texts are plain ASCII.
    const bool letters = name.rfind("QM7", 0) == 0 && name != "QM7ENG.TXT";
    const std::string content = Installed(name);
    ASSERT_FALSE(content.empty()) << name;
    for (size_t i = 0; i < content.size(); ++i) {
      const auto c = static_cast<unsigned char>(content[i]);
      const bool lineEnd = (c == '\r' && i + 1 < content.size() && content[i + 1] == '\n') ||
                           (c == '\n' && i > 0 && content[i - 1] == '\r');
      ASSERT_TRUE(lineEnd || TextByte(c, letters)) << name << ": byte " << int{c} << " at " << i;
    }
    EXPECT_EQ(content.substr(content.size() - 2), "\r\n") << name;
  }
}

TEST(InstallFiles, TheLanguageFileLoadsWithATextForEveryShownMessage) {
  EXPECT_EQ(English()(241), "242");
  const std::set<int> unused = {15, 16, 102, 109, 122, 132, 135, 164, 165, 166, 168};
  ForEveryLanguage([&](const Language& M) {
    ASSERT_EQ(M.loadError, 0);
    // The same numbers as the English file, so that no text stands on the wrong one.
    EXPECT_EQ(M(241), English()(241));
    EXPECT_FALSE(M(0).empty()) << "the language's own name";
    for (int n = 1; n <= 240; ++n) {
      if (!unused.count(n)) {
        EXPECT_FALSE(M(n).empty()) << "message " << n;
      }
    }
  });
}

TEST(InstallFiles, AnswerKeysAreSingleCapitalsThatTellTheChoicesApart) {
  ForEveryLanguage([&](const Language& M) {
    for (int n : {171, 180, 182, 184, 185, 186}) {
      ASSERT_EQ(M.len(n), 1) << "message " << n;
      EXPECT_TRUE(std::isupper(static_cast<unsigned char>(M(n)[0]))) << "message " << n;
    }
    EXPECT_NE(M(180), M(182));
    EXPECT_EQ((std::set<std::string>{M(184), M(185), M(186)}.size()), 3u);
    // The colour choice follows the yes/no of the blink question: an answer typed
    // twice must not be taken as a choice.
    for (int n : {184, 185, 186}) {
      EXPECT_NE(M(n), M(180)) << "message " << n;
      EXPECT_NE(M(n), M(182)) << "message " << n;
    }
    // The chart kinds are chosen by their first letters, compared in upper case.
    ASSERT_FALSE(M(238).empty() || M(239).empty());
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(M(238)[0])));
    EXPECT_TRUE(std::isupper(static_cast<unsigned char>(M(239)[0])));
    EXPECT_NE(M(238)[0], M(239)[0]);
    // The cancel word is compared with the upper-cased name and must be typeable in it.
    std::string cancel = M(125);
    std::transform(cancel.begin(), cancel.end(), cancel.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    EXPECT_EQ(cancel, M(125));
    EXPECT_LE(M.len(125), FirstRunSetup().dataNameLength);
    // The colour choices are drawn in highlight over the initials of the words of message 195.
    ASSERT_GE(M.len(195), 55);
    EXPECT_EQ(M(195)[14], M(184)[0]);
    EXPECT_EQ(M(195)[34], M(185)[0]);
    EXPECT_EQ(M(195)[54], M(186)[0]);
  });
}

TEST(InstallFiles, TextsBuiltIntoOthersAreWholeWords) {
  ForEveryLanguage([&](const Language& M) {
    // The first 8 characters of the data set label stand for a file name on the
    // data drive screen: they must not end inside a word.
    const std::string& label = M(133);
    if (label.size() > 8) {
      const auto next = static_cast<unsigned char>(label[8]);
      EXPECT_TRUE(next == ':' || next == ' ') << "message 133 is cut mid-word: " << label.substr(0, 8);
    }
    // The entry hint puts its own blanks around the field labels.
    for (int n : {19, 20, 176}) {
      ASSERT_FALSE(M(n).empty()) << "message " << n;
      EXPECT_NE(M(n).front(), ' ') << "message " << n;
      EXPECT_NE(M(n).back(), ' ') << "message " << n;
    }
  });
}

TEST(InstallFiles, CombinedTextsFitTheirRows) {
  ForEveryLanguage([&](const Language& M) {
    const ProgramSetup& s = FirstRunSetup();
    const std::string ext = s.dataFileExtension;
    const std::string longestUnitWord =
        std::max({M(40), M(41), M(42)}, [](auto& a, auto& b) { return a.size() < b.size(); });
    const std::string heading = M(65) + ":" + M(42) + ":" + M(41) + ":" + M(40);
    const std::string typeName(20, 'N');
    const int toneValues = std::max(M.len(222), M.len(223)) + 6;
    // Under a file list the Enter request moves to the row above when it and
    // the prompt leave no room for the name on one row.
    const bool listPromptOnOneRow = M.len(131) + M.len(5) + s.dataNameLength <= 76;
    auto hint = [&](int label) {
      return Row().at(1, M(13)).then(" " + M(label) + M(14) + " " + M(label));
    };
    auto colourLine = [&](const std::string& label) {
      return Row().at(10, label + " = " + " 16 ").field(40, 2);
    };
    auto palette = [&](int left, int right) {
      return Row().at(10, "[ 8 ]  " + M(left)).at(45, "[ 16 ]  " + M(right));
    };
    const struct {
      const char* what;
      Row row;
      int lastColumn;
    } rows[] = {
        // Bottom-row hints and notices
        {"date hint", hint(19), 79},
        {"time hint", hint(20), 79},
        {"baud rate hint", hint(176), 79},
        {"directory hint", Row().at(1, M(181)).then(" " + M(128) + M(183) + " " + M(128)), 79},
        {"entry prompt, Enter hint ending in column 78", Row().at(1, M(12)).at(79 - M.len(5), M(5)),
         78},
        {"prompt under a file list",
         Row()
             .at(1, (listPromptOnOneRow ? M(5) : "") + M(131))
             .field(78 - s.dataNameLength, s.dataNameLength),
         78},
        {"prompt under the printer setup files",
         Row().at(1, M(229)).field(78 - s.dataNameLength, s.dataNameLength), 78},
        {"screen pause", Row().at(1, M(5) + M(172)), 79},
        {"warning sound keys", Row().at(1, M(110) + "  " + M(5)), 79},
        {"exit question", Row().at(1, M(179) + "   " + M(180) + "   " + M(182)), 79},
        {"blink question", Row().at(1, M(196) + "   " + M(180) + "   " + M(182)), 79},
        {"language choice", Row().at(1, M(170)), 79},
        {"language file missing", Row().at(1, M(57)), 79},
        {"stop hint", Row().at(5, M(83)), 79},
        // Notices and error reports
        {"no data set", Row().at(1, M(43) + "   " + M(96)), 79},
        {"write-protected drive", Row().at(1, M(53) + " C" + M(54)), 79},
        {"drive not ready", Row().at(1, M(53) + "C" + M(55)), 79},
        {"other error", Row().at(1, M(58) + " 62 " + M(59) + " 9999 "), 79},
        {"device time-out", Row().at(1, M(45) + " 9999 "), 79},
        {"device I/O error", Row().at(1, M(50) + " 9999 "), 79},
        {"device unavailable", Row().at(1, M(187) + "  9999 "), 79},
        {"advice after a time-out", Row().at(1, M(9)), 79},
        {"instrument instruction", Row().at(18, M(4)), 79},
        {"live time-out", Row().at(30, M(6)), 79},
        {"computing notice", Row().at(36, M(98)), 79},
        {"live display intro", Row().at(1, M(78) + M(79)), 79},
        {"live display note", Row().at(1, M(80)), 79},
        // Questions with their typed fields
        {"site name", Row().at(1, M(21) + "    ").field(0, s.idText1Length), 78},
        {"measuring point", Row().at(1, M(71) + "   ").field(0, s.idText2Length), 78},
        {"instrument number", Row().at(1, M(72) + "   ").field(0, s.idText3Length), 78},
        {"data set name", Row().at(1, M(149) + "   ").field(0, s.dataNameLength), 78},
        {"directory", Row().at(1, M(99) + "    ").field(0, s.dataPathLength), 78},
        {"drive letter", Row().at(1, M(101) + "  [ A - " + s.lastDriveLetter + " ]   ").field(0, 1),
         78},
        {"data file example",
         Row().at(1, M(117) + "   C:\\" + std::string(static_cast<size_t>(s.dataPathLength), 'D') +
                         "\\" + M(133).substr(0, 8) + ext),
         79},
        {"serial port", Row().at(1, M(174) + "  [ 1 - " + s.lastComPort + " ]   "), 79},
        {"printer port", Row().at(1, M(220) + "  [ 1 - " + s.lastPrinterPort + " ]   "), 79},
        {"baud rates", Row().at(1, M(177) + " 300, 600, 1200, 2400, 4800, 9600"), 79},
        {"offset", Row().at(1, M(227) + "     ").field(0, 9), 78},
        {"full scale", Row().at(5, M(81) + "  ").field(0, 9), 78},
        {"reference period", Row().at(1, M(97)).field(60, 9), 78},
        {"averaging period", Row().at(1, M(116) + " " + M(110)).field(60, 9), 78},
        {"start time", Row().at(1, M(119)).field(60, 9), 78},
        {"end time", Row().at(1, M(120)).field(60, 9), 78},
        {"window length",
         Row().at(1, M(100) + " 59 " + longestUnitWord + " " + M(154) + "    ").field(0, 9), 78},
        {"chart scale low end", Row().at(1, M(123) + "   " + M(235) + "  =   ").field(0, 9), 78},
        {"chart scale high end", Row().at(1, M(123) + "   " + M(236) + "  =   ").field(0, 9), 78},
        {"quantity number", Row().at(10, M(197)).field(50, 2), 78},
        {"quantity name", Row().at(10, M(198)).field(50, 20), 78},
        {"quantity unit", Row().at(10, M(231)).field(50, 5), 78},
        {"tone frequency", Row().at(1, M(222) + " 1 = ").at(toneValues, "12000 " + M(224)), 79},
        {"tone duration", Row().at(1, M(223) + " 1 = ").at(toneValues, " 1000 " + M(225)), 79},
        {"tone keys", Row().at(1, M(157)).at(22, "[\x1b]   [\x1a]"), 79},
        // Colour setup: current colours with their fields, and the palette inside its frame
        {"normal colour", colourLine(M(192)), 78},
        {"background colour", colourLine(M(193)), 78},
        {"accent colour", colourLine(M(103) + M(194)), 78},
        {"highlight colour", colourLine(M(104) + M(194)), 78},
        {"colour choices", Row().at(1, M(195)), 79},
        {"mono shades", palette(217, 218), 76},
        // Reports on 80 columns
        {"report title",
         Row().at(1, "[ " + std::string(static_cast<size_t>(s.idText2Length), 'B') + M(114) + " " +
                         std::string(static_cast<size_t>(s.idText1Length), 'A') + " ]"),
         80},
        {"heading line", Row().at(1, M(8) + " " + M(10) + " " + heading), 80},
        {"chart origin line (time heading ends on the last scale label)",
         Row().at(1, M(8) + " " + M(10) + " " + M(65) + ":" + M(42) + ":" + M(41)), 61},
        {"chart title",
         Row().at(1, M(133) + " " + std::string(static_cast<size_t>(s.dataNameLength), 'N') + " " +
                         " 9999 " + longestUnitWord + M(95) + " PPM " + typeName),
         73},
        {"table heading",
         Row().at(1, M(65) + ":" + M(42) + ":" + M(41) + " " + M(169) + " PPM " + typeName), 80},
        {"table period", Row().at(1, M(8) + " " + M(152) + " 1000:00:00"), 80},
        {"skipped share", Row().at(1, M(113) + "_ 100%"), 80},
        {"time span", Row().at(1, M(153) + "_ 999:00:00 - 999:00:00"), 80},
        {"extreme ties", Row().at(1, M(162) + "_ 65535"), 80},
        {"note 1", Row().at(1, M(155)), 80},
        {"note 2", Row().at(1, M(156)), 80},
        {"window note 1", Row().at(1, M(105)), 79},
        {"window note 2", Row().at(1, M(106)), 79},
        {"window note 3", Row().at(1, M(107)), 79},
    };
    for (const auto& r : rows) {
      EXPECT_FALSE(r.row.clash) << r.what << ": \"" << r.row.cells << "\"";
      EXPECT_LE(r.row.last(), r.lastColumn) << r.what << ": \"" << r.row.cells << "\"";
    }
    for (int n = 1; n <= 8; ++n) {
      const Row row = palette(200 + n, 208 + n);
      EXPECT_FALSE(row.clash) << "palette row " << n;
      EXPECT_LE(row.last(), 76) << "palette row " << n << ": \"" << row.cells << "\"";
    }
    for (int n : {188, 189, 190, 191, 199, 200, 234}) EXPECT_LE(M.len(n), 5) << "unit label " << n;
  });
}

TEST(InstallFiles, TheConfigurationReportLabelsLeaveRoomForTheirValues) {
  ForEveryLanguage([&](const Language& M) {
    const ProgramSetup& s = FirstRunSetup();
    // Widest value each label line writes: formatted numbers count their picture.
    const struct {
      std::string label;
      int valueWidth;
    } lines[] = {
        {M(133), s.dataNameLength},
        {M(19) + ":", 10},
        {M(20) + ":", 8},
        {M(134), s.idText1Length},
        {M(71) + ":", s.idText2Length},
        {M(136), 22},
        {M(137), 12},
        {M(138), 6 + 1 + 5},
        {M(139), 7 + 3 + 7 + 1 + 5},
        {M(140), 12},
        {M(141), 10},
        {M(142), 6},
        {M(143), 4 + 4},
        {M(144), 14},
        {M(145), 14},
        {M(72), s.idText3Length},
        {M(146), 6},
        {M(147), 14},
        {M(148), 8 + 1 + 5},
    };
    for (const auto& l : lines) {
      EXPECT_LE(static_cast<int>(l.label.size()) + 1 + l.valueWidth, 80) << l.label;
    }
  });
}

TEST(InstallFiles, TheProgramSetupIsAValidFirstRun) {
  ProgramSetup s;
  int check = 0;
  ASSERT_EQ(ErrorNumberOf([&] { ParseProgramSetup(Installed("SETUP.PGM"), s, check); }), 0);
  EXPECT_EQ(check, 66);
  EXPECT_EQ(s.screenWidth, 80);
  EXPECT_EQ(s.screenRows, 25);
  for (int colour : {s.normalColour, s.highlightColour, s.accentColour}) {
    EXPECT_TRUE(colour >= 0 && colour <= 15) << colour;
    EXPECT_NE(colour, s.backgroundColour) << "text colour equal to the background";
  }
  EXPECT_TRUE(s.backgroundColour >= 0 && s.backgroundColour <= 7);
  EXPECT_EQ(s.reverseColour, s.normalColour > 7 ? s.normalColour - 8 : s.normalColour);
  EXPECT_TRUE(s.blinkAttribute == 0 || s.blinkAttribute == 16);
  const std::set<std::string> rates = {"300", "600", "1200", "2400", "4800", "9600"};
  EXPECT_TRUE(rates.count(s.baudRate)) << s.baudRate;
  // A port in use must be one the port screen offers.
  ASSERT_EQ(s.comPort.size(), 5u);
  EXPECT_EQ(s.comPort.substr(0, 3) + s.comPort.substr(4), "COM:");
  EXPECT_TRUE(s.comPort[3] >= '1' && s.comPort.substr(3, 1) <= s.lastComPort);
  ASSERT_EQ(s.printerPort.size(), 5u);
  EXPECT_EQ(s.printerPort.substr(0, 3) + s.printerPort.substr(4), "LPT:");
  EXPECT_TRUE(s.printerPort[3] >= '1' && s.printerPort.substr(3, 1) <= s.lastPrinterPort);
  EXPECT_EQ(s.languageFile, "QM7ENG.TXT");
  EXPECT_TRUE(s.lastDriveLetter.size() == 1 &&
              std::isupper(static_cast<unsigned char>(s.lastDriveLetter[0])));
  EXPECT_EQ(s.dataFileExtension.substr(0, 1), ".");
  EXPECT_EQ(s.exportFileExtension.substr(0, 1), ".");
  EXPECT_NE(s.dataFileExtension, s.exportFileExtension);
  // Beep refuses tones below 37 Hz; the warning sound screen keeps 40-12000 Hz and 0-1000 ms.
  for (int k : {0, 2}) EXPECT_TRUE(s.beepTone[k] >= 40 && s.beepTone[k] <= 12000) << k;
  for (int k : {1, 3}) EXPECT_TRUE(s.beepTone[k] >= 0 && s.beepTone[k] <= 1000) << k;
  for (const auto& type : s.types) {
    EXPECT_TRUE(!type.name.empty() && type.name.size() <= 20) << type.name;
    EXPECT_TRUE(!type.unit.empty() && type.unit.size() <= 5) << type.name;
  }
  EXPECT_LE(static_cast<int>(s.defaultIdText1.size()), s.idText1Length);
}

// A device map that does not parse stops every first run at start-up.
TEST(InstallFiles, TheDeviceMapParsesAndPrintsToPdfFilesInReports) {
  DeviceMap map;
  ASSERT_NO_THROW(map = ParseDeviceMap(Installed("QMLINK.CFG")));
  EXPECT_EQ(map.printerTarget(1), "pdf:REPORTS");
  EXPECT_EQ(map.drives['C' - 'A'], ".");
}

PrinterSetup ShippedPrinterSetup(const std::string& name) {
  PrinterSetup p;
  int check = 0;
  EXPECT_EQ(ErrorNumberOf([&] { ParsePrinterSetup(Installed(name), p, check); }), 0) << name;
  EXPECT_EQ(check, kPrinterSetupItems) << name;
  return p;
}

TEST(InstallFiles, ThePlainPrinterSetupIsAPlain80ColumnPrinter) {
  const PrinterSetup p = ShippedPrinterSetup("PLAIN.PRN");
  EXPECT_EQ(p.printerLineWidth, 80.0f);
  EXPECT_TRUE(p.printerLeftMargin >= 0 && p.printerLeftMargin < 10);
  EXPECT_GT(p.printerPageLines, 0);
  // Printable characters; below 128 the chart ruler uses plain characters too.
  for (int c : {p.chartPointChar, p.chartBarChar}) EXPECT_TRUE(c > 32 && c < 127) << c;
  EXPECT_TRUE(p.condensedOnCode.empty()) << "a plain printer has no condensed print to ask about";
}

// The shipped SETUP.PRN drives a 9-pin printer of the common command set, on
// paper and through a pdf: target alike.
TEST(InstallFiles, ThePrinterSetupIsANinePinPrinterOfTheCommonCommandSet) {
  const PrinterSetup p = ShippedPrinterSetup("SETUP.PRN");
  EXPECT_FALSE(p.printerTitle.empty());
  EXPECT_EQ(p.printerLineWidth, 80.0f);
  EXPECT_EQ(p.printerLeftMargin, 0);
  EXPECT_EQ(p.printerPageLines, 66);  // 11 inches of fanfold at 6 lines an inch
  EXPECT_EQ(p.chartPointChar, 249);   // the bullet of code page 437
  EXPECT_TRUE(p.chartBarChar == 219 || p.chartBarChar == 220) << p.chartBarChar;  // a block
  const struct {
    const char* what;
    std::string code;
    std::string bytes;
  } codes[] = {
      {"start: reset", p.printerStartCode, "\x1b@"},
      {"end: form feed", p.printerEndCode, "\x0c"},
      {"second end code", p.printerEndCode2, ""},
      {"mark on: emphasised", p.markStartCode, "\x1b" "E"},
      {"mark off", p.markEndCode, "\x1b" "F"},
      {"second mark on", p.markStartCode2, "\x1b" "E"},
      {"second mark off", p.markEndCode2, "\x1b" "F"},
      {"condensed on: SI", p.condensedOnCode, "\x0f"},
      {"condensed off: DC2", p.condensedOffCode, "\x12"},
      {"12 per inch", p.pitch12Code, "\x1b" "M"},
  };
  for (const auto& c : codes) EXPECT_EQ(PrinterCodeBytes(c.code), c.bytes) << c.what;
}

}  // namespace
}  // namespace qm

/*
 * Writes program and printer setups as text, reads them back and compares, with files held in a
 * map. Each file ends with a count of its items that includes the count itself: 66 for the
 * program, 17 for the printer. Parsing hands this count to the caller, and formatting takes it as
 * an argument. Many checks format a setup again and compare the text, which covers all the written
 * fields at once. The last tests cover printer codes, the port text and the screen layout.
 */
#include "config/setup_files.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "config/textforms.h"
#include "unit/config/error_number.h"
#include "unit/config/memory_files.h"

namespace qm {
namespace {

using testing::ErrorNumberOf;

// Splits at CR LF pairs only, so a lone CR or LF stays in its line. A last line without an end is
// still returned, and no empty line follows a final CR LF.
std::vector<std::string> Lines(const std::string& content) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < content.size();) {
    size_t end = content.find("\r\n", start);
    if (end == std::string::npos) end = content.size();
    lines.push_back(content.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// Picks values that are easily lost on the way through a file: a comma within a text, an empty
// text, negative numbers and 32767, the largest 16-bit integer.
ProgramSetup SampleSetup() {
  ProgramSetup s;
  s.setupHeader = "QM-7 setup";
  s.screenRows = 43;
  s.colourDisplay = 0;
  s.invertReceivedBytes = -1;
  s.comPort = "COM2:";
  s.baudRate = "1200";
  s.defaultIdText1 = "Site 4, north";  // a comma inside a quoted item
  s.defaultIdText2 = "";
  s.beepTone = {1000, 50, -1, 32767};
  // Odd types get PPB and even ones %, so an item read one place off would show.
  for (int i = 0; i < 16; ++i) s.types[i] = {"Gas " + std::to_string(i), i % 2 ? "PPB" : "%"};
  return s;
}

struct SetupFileTest : ::testing::Test {
  testing::MemoryFiles files;
  ProgramSetup setup;
};

TEST_F(SetupFileTest, ProgramSetupRoundTripsThroughTheFile) {
  WriteProgramSetup(files, SampleSetup());
  const std::string written = files.files.at("SETUP.PGM");
  const auto lines = Lines(written);
  // 65 values and the count. The 16 types with two items each fill indexes 33 to 64, so index 64
  // is the unit of type 15.
  ASSERT_EQ(lines.size(), 66u);
  EXPECT_EQ(written.substr(written.size() - 4), "66\r\n");
  EXPECT_EQ(lines[0], "\"QM-7 setup\"");
  EXPECT_EQ(lines[2], "43");
  EXPECT_EQ(lines[13], "-1");
  EXPECT_EQ(lines[24], "\"\"");
  EXPECT_EQ(lines[64], "\"PPB\"");

  EXPECT_EQ(ReadProgramSetup(files, setup), 66);
  EXPECT_EQ(setup.defaultIdText1, "Site 4, north");
  EXPECT_EQ(setup.defaultIdText2, "");
  EXPECT_EQ(setup.invertReceivedBytes, -1);
  EXPECT_EQ(setup.beepTone[3], 32767);
  EXPECT_EQ(setup.types[15].name, "Gas 15");
  EXPECT_EQ(setup.types[15].unit, "PPB");
  EXPECT_EQ(FormatProgramSetup(setup, 66), written);
}

TEST_F(SetupFileTest, AQuoteReadFromTheFileIsNotWrittenBack) {
  // Unquoted items keep the quotes they hold; written back as they are, they
  // would end the quoted item early and shift every later item.
  const std::string good = FormatProgramSetup(SampleSetup(), 66);
  std::string edited = good;
  // Both replacements drop the outer quotes along with the text (15 and 8 characters), which makes
  // the quotes inside part of an unquoted item.
  edited.replace(edited.find("\"Site 4, north\""), 15, "Site \"1\"");
  edited.replace(edited.find("\"Gas 15\""), 8, "5\" pipe");
  files.files["SETUP.PGM"] = edited;
  ReadProgramSetup(files, setup);
  ASSERT_EQ(setup.defaultIdText1, "Site \"1\"");
  WriteProgramSetup(files, setup);

  const auto lines = Lines(files.files.at("SETUP.PGM"));
  // Writing turns each double quote into a single one. The unit of type 15, the last item before
  // the count, then shows that nothing has shifted.
  EXPECT_EQ(lines[23], "\"Site '1'\"");
  EXPECT_EQ(ReadProgramSetup(files, setup), 66);
  EXPECT_EQ(setup.defaultIdText1, "Site '1'");
  EXPECT_EQ(setup.types[15].name, "5' pipe");
  EXPECT_EQ(setup.types[15].unit, "PPB");
}

TEST(ProgramSetupFile, ShortOrDamagedFilesRaiseErrorsAndLeaveTheSetup) {
  const std::string good = FormatProgramSetup(SampleSetup(), 66);
  const std::string withoutLastLine = good.substr(0, good.rfind("66\r\n"));
  std::string wideScreen = good;
  // Aims at the default screen width of 80. 40000 is above 32767 and raises error 6.
  wideScreen.replace(wideScreen.find("\r\n80\r\n"), 6, "\r\n40000\r\n");
  const struct {
    std::string name, content;
    int error;
  } cases[] = {
      {"65 items", withoutLastLine, 62},
      {"empty", "", 62},
      {"width out of 16 bits", wideScreen, 6},
      {"binary", std::string("\x00\xff\"\x1a", 4), 62},
  };
  for (const auto& c : cases) {
    ProgramSetup s;
    // A value no file here contains, so it shows that a failed parse leaves the count alone too.
    int check = -5;
    EXPECT_EQ(ErrorNumberOf([&] { ParseProgramSetup(c.content, s, check); }), c.error) << c.name;
    EXPECT_EQ(FormatProgramSetup(s, 66), FormatProgramSetup(ProgramSetup{}, 66)) << c.name;
    EXPECT_EQ(check, -5) << c.name;
  }
}

TEST(SetupFiles, TheEndOfTheFileEndsTheLastItem) {
  // Files whose last line lost its line end (an editor may save them so).
  const std::string program = FormatProgramSetup(SampleSetup(), 66);
  ProgramSetup s;
  int check = 0;
  // Dropping the last two characters removes the CR LF behind the count. The item then ends with
  // the data, where a language file raises 62.
  ParseProgramSetup(program.substr(0, program.size() - 2), s, check);
  EXPECT_EQ(check, 66);
  EXPECT_EQ(FormatProgramSetup(s, check), program);

  PrinterSetup printer;
  printer.markEndCode = "027,070";
  const std::string printerFile = FormatPrinterSetup(printer, 17);
  PrinterSetup read;
  ParsePrinterSetup(printerFile.substr(0, printerFile.size() - 2), read, check);
  EXPECT_EQ(check, 17);
  EXPECT_EQ(FormatPrinterSetup(read, check), printerFile);
}

TEST(ProgramSetupFile, AWrongCountIsReadForTheCallerToCheck) {
  const std::string good = FormatProgramSetup(SampleSetup(), 66);
  ProgramSetup s;
  int check = 0;
  // Parsing accepts 65 where 66 items stand and fills the setup all the same; comparing the number
  // is up to the caller.
  ParseProgramSetup(good.substr(0, good.rfind("66\r\n")) + "65\r\n", s, check);
  EXPECT_EQ(check, 65);
  EXPECT_EQ(s.comPort, "COM2:");
}

TEST_F(SetupFileTest, HandEditedPrinterSetupReadsLikeAWrittenOne) {
  PrinterSetup written;
  written.printerTitle = "Office, 9 pin";
  written.printerLineWidth = 80.5f;
  written.printerLeftMargin = 5;
  written.printerPageLines = 72;
  written.chartPointChar = 254;
  written.printerStartCode = "027,069";
  written.pitch12Code = "027,077";
  written.markEndCode = "027,070";
  const std::string machine = FormatPrinterSetup(written, 17);
  EXPECT_EQ(Lines(machine).size(), 17u);
  EXPECT_EQ(Lines(machine)[1], "80.5");

  // The same 17 items as the machine-written file, but several to a line, with blanks around them.
  // Commas and line ends separate items alike, so only their order matters.
  const std::string handEdited =
      "  \"Office, 9 pin\"  ,  80.5 , 5,72\r\n"
      " 254 ,35\r\n"
      "\"027,069\",\"\",\"\",\"\",\"\",\"\"\r\n"
      "\"027,077\"\r\n"
      "\"\" , \"\", \"027,070\"\r\n"
      "  17  \r\n";
  PrinterSetup read;
  int checkRead = 0;
  ParsePrinterSetup(handEdited, read, checkRead);
  EXPECT_EQ(checkRead, 17);
  EXPECT_EQ(read.printerLineWidth, 80.5f);
  EXPECT_EQ(FormatPrinterSetup(read, 17), machine);
}

TEST(PrinterSetupFile, LineWidthBeyondSinglePrecisionOverflows) {
  std::string content = FormatPrinterSetup(PrinterSetup{}, 17);
  // 1E39 would fit a double but exceeds the single-precision limit of about 3.4E38, which raises
  // error 6.
  content.replace(content.find("\r\n80\r\n"), 6, "\r\n1E39\r\n");
  PrinterSetup s;
  int check = 0;
  EXPECT_EQ(ErrorNumberOf([&] { ParsePrinterSetup(content, s, check); }), 6);
}

// Each code takes three characters and the fourth is skipped, whatever it is. "27,15" gives "27,",
// read as 27, and then "5" from the fifth character on. Text without digits gives 0.
TEST(PrinterCodes, ThreeDigitCodesEveryFourthCharacter) {
  const struct {
    std::string code, bytes;
  } cases[] = {
      {"027,069,015", "\x1b\x45\x0f"},
      {"27,15", "\x1b\x05"},  // read from the first and the fifth character
      {"", ""},
      {"255,000", std::string("\xff\x00", 2)},
      {"abc", std::string(1, '\0')},
  };
  for (const auto& c : cases) EXPECT_EQ(PrinterCodeBytes(c.code), c.bytes) << c.code;
  // 256 and -1 do not fit into a byte and raise error 5.
  EXPECT_EQ(ErrorNumberOf([] { PrinterCodeBytes("256"); }), 5);
  EXPECT_EQ(ErrorNumberOf([] { PrinterCodeBytes("-01"); }), 5);
}

TEST_F(SetupFileTest, ComOpenTextFromPortAndBaudRate) {
  setup.comPort = "COM1:";
  setup.baudRate = "1200";
  EXPECT_EQ(ComOpenText(setup), "COM1:1200,N,8,1,DS,CD,CS100");
  // The text "2400.0" is turned into a number for the port text, which shows it as 2400.
  setup.baudRate = "2400.0";  // kept as the operator typed it
  EXPECT_EQ(ComOpenText(setup), "COM1:2400,N,8,1,DS,CD,CS100");
  EXPECT_EQ(ComOpenText(setup, Handshake::Without), "COM1:2400,N,8,1");
}

// Halves go to the even neighbour, other fractions to the nearest number. The expected top, prompt
// and lower rows agree with one, two and four fifths of the height: 43 rows give 8.6, 17.2 and
// 34.4, so 9, 17 and 34.
TEST(Layout, RowsAndColumnsTakeTheNearestWholeNumber) {
  const struct {
    int rows, columns;
    Layout expected;
  } cases[] = {
      {25, 80, {25, 79, 40, 5, 10, 12, 20}},  // 12.5 goes to the even 12
      {43, 132, {43, 131, 66, 9, 17, 22, 34}},  // 21.5 goes to the even 22
  };
  for (const auto& c : cases) {
    ProgramSetup s;
    s.screenRows = c.rows;
    s.screenWidth = c.columns;
    const Layout l = ComputeLayout(s);
    const Layout& e = c.expected;
    // Compared as lists, so a failure prints all seven numbers together.
    EXPECT_EQ(std::vector<int>({l.bottomRow, l.lastColumn, l.centreColumn, l.topRow, l.promptRow,
                                l.middleRow, l.lowerRow}),
              std::vector<int>({e.bottomRow, e.lastColumn, e.centreColumn, e.topRow, e.promptRow,
                                e.middleRow, e.lowerRow}))
        << c.rows << "x" << c.columns;
  }
}

}  // namespace
}  // namespace qm

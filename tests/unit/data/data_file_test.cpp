/*
 * Checks the saved data file in both directions, the one-way export file and the splitting of
 * typed file names. Most cases format the sample data set, alter the resulting text and parse it
 * into another DataSet, then compare the stored fields. A file holds 5 texts, 34 block values and
 * then as many readings as the block announces, one item a line, and the line numbers in the error
 * details follow from that order. A refused file must leave the receiving data set as it was.
 */
#include "data/data_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/export_file.h"
#include "data/file_names.h"
#include "platform/runtime_error.h"
#include "unit/data/sample_data_set.h"

namespace qm {
namespace {

using Readings = std::vector<std::int16_t>;

using test::ExpectSameStoredFields;
using test::ThreeReadings;

// Splits at CR LF only, so a lone LF stays inside its line and shows up in the comparison. A last
// line without its end is marked, because otherwise it would look the same as a complete one.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start) + "<no line end>");
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

TEST(DataFile, WritesOneItemALineAndReadsItBack) {
  const DataSet d = ThreeReadings();
  const std::string file = FormatDataFile(d);
  std::vector<std::string> expected = {"\"03-14-2024\"", "\"10:20:30\"", "\"SITE A\"", "\"ROOM 2\"", "\"1205\""};
  for (int value : d.configBlock) expected.push_back(std::to_string(value));
  for (const char* reading : {"12", "-7", "200"}) expected.push_back(reading);
  // 5 texts + 34 block values + 3 readings. The block is written as plain numbers without quotes.
  ASSERT_EQ(expected.size(), 42u);
  EXPECT_EQ(Lines(file), expected);

  DataSet loaded;
  ParseDataFile(file, loaded);
  ExpectSameStoredFields(loaded, d);
}

// The 20 counts come off on writing: 32, 13 and 220 are saved as 12, -7 and 200. The fourth
// element is the spare one behind the last reading and is not written, yet loading provides it
// again as 0.
TEST(DataFile, ReadingsAreWrittenWithoutTheOffset) {
  DataSet d = ThreeReadings();
  d.offsetCounts = 20;
  d.readings = {32, 13, 220, 0};  // every reading carries the 20 counts
  const std::vector<std::string> lines = Lines(FormatDataFile(d));
  ASSERT_EQ(lines.size(), 42u);
  // The readings start at index 39, after the 5 texts and 34 block values.
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 39, lines.end()), (std::vector<std::string>{"12", "-7", "200"}));
  DataSet loaded;
  ParseDataFile(FormatDataFile(d), loaded);
  EXPECT_EQ(loaded.readings, (Readings{12, -7, 200, 0}));
}

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// The same data set as files of earlier program versions may hold it.
TEST(DataFile, OldFileFormsLoad) {
  // Ctrl-Z ends the file and can stand in for the last line end. A last reading with neither is
  // refused, as the test of damaged files shows.
  const std::string file = FormatDataFile(ThreeReadings());
  const struct {
    const char* what;
    std::string content;
  } cases[] = {
      {"LF alone", Replaced(file, "\r\n", "\n")},
      {"Ctrl-Z after the last line", file + "\x1a"},
      {"Ctrl-Z ending the last line", file.substr(0, file.size() - 2) + "\x1a"},
      {"texts without quotes", Replaced(file, "\"", "")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataSet loaded;
    ParseDataFile(c.content, loaded);
    ExpectSameStoredFields(loaded, ThreeReadings());
  }
}

// A save turns double quotes into apostrophes. Doing the same on loading keeps the held text equal
// to what a save and a second load give back.
TEST(DataFile, AQuoteInAnUnquotedTextIsHeldAsTheApostropheASaveWrites) {
  std::string file = FormatDataFile(ThreeReadings());
  // 8 is the length of the quoted item, its two quotes included.
  file.replace(file.find("\"ROOM 2\""), 8, "ROOM \"2\"");
  DataSet loaded, again;
  ParseDataFile(file, loaded);
  EXPECT_EQ(loaded.idText2, "ROOM '2'");
  ParseDataFile(FormatDataFile(loaded), again);
  ExpectSameStoredFields(again, loaded);
}

// Readings and block values as an editor or another program may write them:
// the text-to-number rule, then the nearest whole number.
TEST(DataFile, NumberItemsFollowTheTextToNumberRule) {
  const struct {
    const char* item;
    int reading;
  } cases[] = {
      {"-7", -7},      {"+5", 5},     {"007", 7},    {"-0", 0},     {" -7.4 ", -7}, {"199.5", 200},  // a half to even
      {"198.5", 198},  {"1E2", 100},  {"&H10", 16},  {"12abc", 12}, {"", 0},        {"-32768", -32768},
  };
  const std::string file = FormatDataFile(ThreeReadings());
  // The last reading is the file's final line, so cutting here leaves everything before it intact
  // for the item under test.
  const size_t last = file.rfind("200\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    DataSet loaded;
    ParseDataFile(file.substr(0, last) + c.item + "\r\n", loaded);
    EXPECT_EQ(loaded.readings[2], c.reading);
  }
}

// The detail names the file and the line at fault, and says what was wrong there.
TEST(DataFile, ADamagedFileIsRefusedWithTheLineAtFaultAndChangesNothing) {
  const std::string good = FormatDataFile(ThreeReadings());
  // The first block value is 81. The texts before it end in a quote, so none of them can match
  // this search.
  const size_t blockStart = good.find("81\r\n");
  // The block announces 255 x 256 + 255 = 65535 readings while the file still gets three. The
  // parser goes by the block, so the first line it misses is 43.
  DataSet announcing = ThreeReadings();
  announcing.configBlock[32] = announcing.configBlock[33] = 255;
  // Error 62 is a file that ends too early, 80 a block value outside a byte and 6 a reading
  // outside 16 bits. For a short file the line named is the first one missing: 6 after the texts,
  // 42 for the third reading.
  const struct {
    const char* what;
    std::string content;
    int error;
    const char* detail;
  } cases[] = {
      {"empty", "", 62, "line 1: the file ends before its 5 texts"},
      {"only the texts", good.substr(0, blockStart), 62, "line 6: the file ends before its 34 configuration block values"},
      {"one reading missing", good.substr(0, good.rfind("200\r\n")), 62,
       "line 42: the file ends before its 3 readings"},
      {"the last reading without its line end", good.substr(0, good.size() - 2), 62,
       "line 42: the file ends before its 3 readings"},
      {"65535 readings announced, 3 there", FormatDataFile(announcing), 62,
       "line 43: the file ends before its 65535 readings"},
      {"a block value of 300", std::string(good).replace(blockStart, 2, "300"), 80,
       "line 6: a configuration block value of 300, not 0 to 255"},
      {"a negative block value", std::string(good).replace(blockStart, 2, "-1"), 80,
       "line 6: a configuration block value of -1, not 0 to 255"},
      {"a reading beyond 16 bits", std::string(good).replace(good.rfind("200"), 3, "40000"), 6,
       "line 42: a reading of 40000, not -32768 to 32767"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The receiving set differs from the file in a text and in the number of readings, so even a
    // partly stored load would show in the comparison below.
    DataSet held = ThreeReadings();
    held.idText1 = "HELD";
    held.readings = {1, 2, 3, 4, 5};
    const DataSet before = held;
    try {
      ParseDataFile(c.content, held, "DATA\\RUN7.DAT");
      // Reached only if nothing was thrown; without it a file wrongly accepted would skip the
      // checks in the catch block.
      ADD_FAILURE() << "refused nothing";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, c.error);
      EXPECT_EQ(e.detail, std::string("DATA\\RUN7.DAT, ") + c.detail);
    }
    ExpectSameStoredFields(held, before);
  }
  // Without a file name the line alone.
  try {
    DataSet held;
    ParseDataFile("", held);
    ADD_FAILURE() << "refused nothing";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.detail, "line 1: the file ends before its 5 texts");
  }
}

// The decoded fields are filled in by hand, as no block is decoded here. Readings are multiplied
// by the units per count and laid out in the reading picture: -7 x 0.125 = -0.875 becomes "
// -0.88". Texts are quoted and numbers are not, and the padding blanks of the picture stay in the
// file.
TEST(ExportFile, DescribesTheDataSetAndGivesReadingsInDisplayUnits) {
  DataSet d = ThreeReadings();
  d.currentTypeUnit = "PPM";
  d.currentTypeName = "CARBON MONOXIDE";
  d.modelDesignation = "KT-05/2K";
  d.timeText3 = "30 s";
  d.timeText2 = "0 s";
  d.timeText1 = "1 s";
  d.levelValue = 12.5;
  d.intervalInUnit = 10;
  d.intervalUnitLabel = "s";
  d.intervalTicks = 10;
  d.totalTicks = 30;
  d.ticksPerSecond = 1;
  d.fullScale = 25;
  d.unitsPerCount = 0.125;
  d.readingFormat = "###.##";
  d.shortReadingFormat = "#.###";
  const std::vector<std::string> expected = {
      "\"03-14-2024\"", "\"10:20:30\"", "\"SITE A\"", "\"ROOM 2\"", "\"1205\"", "\"PPM\"", "\"CARBON MONOXIDE\"",
      "\"KT-05/2K\"", "\"30 s\"", "\"0 s\"", "\"1 s\"",
      " 12.50",  // level, reading picture
      "10", "\"s\"",
      "3", "10", "30", "1",  // reading count, interval ticks, total ticks, ticks per second
      " 25.00",              // full scale
      "0.125",               // units per count, short picture
      "  1.50", " -0.88", " 25.00",  // 12, -7 and 200 counts
  };
  EXPECT_EQ(Lines(FormatExportFile(d)), expected);
}

// The directory runs up to and includes the last backslash or colon, and a name typed without one
// keeps the second argument. A lone backslash or colon falls back to the third. The base name can
// come out empty, as for ".DAT".
TEST(SplitFileName, TakesTheDirectoryAndDropsTheExtension) {
  const struct {
    const char* typed;
    const char* dataPath;  // the directory afterwards
    const char* baseName;
  } cases[] = {
      {"B:\\LOGS\\RUN1.DAT", "B:\\LOGS\\", "RUN1"},
      {"\\RUN1", "SAVED\\", "RUN1"},  // the root alone is the setup's directory
      {"RUN.1.X", "DATA\\", "RUN"},   // cut at the leftmost dot of the name
      {"RUN1", "DATA\\", "RUN1"},
      {"C:NAME", "C:", "NAME"},
      {":", "SAVED\\", ""},
      {"C:\\OLD.LOGS\\RUN", "C:\\OLD.LOGS\\", "RUN"},  // a dot in a directory stays
      {".DAT", "DATA\\", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const SplitName split = SplitFileName(c.typed, "DATA\\", "SAVED\\");
    EXPECT_EQ(split.dataPath, c.dataPath);
    EXPECT_EQ(split.baseName, c.baseName);
  }
}

}  // namespace
}  // namespace qm

// Reading an export file back: what FormatExportFile writes comes back as the
// same counts and derived values, from files of this and earlier versions.
#include "data/export_file.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/config_block_decoding.h"
#include "platform/runtime_error.h"
#include "unit/config/error_number.h"
#include "unit/data/sample_data_set.h"

namespace qm {
namespace {

using Bytes = std::vector<std::pair<int, int>>;  // (index, value) changes to the sample block

const BlockTexts kTexts{"Sec", "Min", "Hrs", "Days", {"PPM", "PPB", "%", "%LEL", "mg/m3", "%VOL", "mV"}};

// The sample set's block with `changes` and `count` readings, decoded as a
// load decodes it, the readings from `reading(i)`.
template <class Reading>
DataSet Decoded(const Bytes& changes, int count, Reading reading) {
  DataSet d = test::ThreeReadings();
  for (auto [index, value] : changes) d.configBlock[static_cast<size_t>(index)] = value;
  // The reading count is split over two bytes, high byte first: 300 becomes 1 and 44. It is
  // written after the changes, so a change to index 32 or 33 would be lost.
  d.configBlock[32] = count >> 8;
  d.configBlock[33] = count & 0xFF;
  EXPECT_EQ(CheckConfigBlock(d, true), BlockCheck::Accepted);
  QuantityTypes types{};
  types.fill({"CARBON MONOXIDE", "PPM"});
  DecodeConfigBlock(d, types, kTexts);
  // The sample holds only four elements, so this loop relies on the check and the decode having
  // sized the readings for `count`. It comes last so that the counts given by `reading` are the
  // ones that stay.
  for (int i = 0; i < count; ++i) d.readings[static_cast<size_t>(i)] = static_cast<std::int16_t>(reading(i));
  return d;
}

DataSet Parsed(const std::string& content) {
  DataSet d;
  ParseExportFile(content, d, "RUN1.EXP");
  return d;
}

// The content with line `n` (from 1) replaced, or cut before it when `text`
// is null.
std::string WithLine(const std::string& content, int n, const char* text) {
  size_t start = 0;
  for (int line = 1; line < n; ++line) start = content.find("\r\n", start) + 2;
  if (text == nullptr) return content.substr(0, start);
  const size_t end = content.find("\r\n", start);
  return content.substr(0, start) + text + content.substr(end);
}

TEST(ExportFileReading, GivesBackTheCountsAndTheDerivedValues) {
  // Gives counts that run from 0 to modulus - 1 and start again: 256 covers the values of one
  // byte, 1025 stops just short of the over-range count 1025, and 1026 includes it. The modulus is
  // captured by value because the inner function outlives the call.
  const auto wrapping = [](int modulus) { return [modulus](int i) { return i % modulus; }; };
  const Bytes twoBytes = {{0, 144}, {2, 0x21}};
  struct Case {
    const char* what;
    DataSet d;
    int overRangeCount;
  };
  // The over-range count is written out for each case because a one-byte set does not get its own
  // marker back: it comes back as 2000, the two-byte sets as 1025. In the last two cases the
  // interval bytes make 120 s, two minutes, and 0x1C20 = 7200 s, two hours.
  const Case cases[] = {
      {"one byte, the model's two decimals", Decoded({}, 3, [](int i) { return std::vector<int>{12, -7, 200}[static_cast<size_t>(i)]; }), 2000},
      {"one byte, four decimals", Decoded({{0, 49}, {10, 5}, {11, 0}, {12, 0}}, 300, wrapping(256)), 2000},
      {"two bytes, over range", Decoded(twoBytes, 40, [](int i) { return i == 7 ? 1025 : 30 * i; }), 1025},
      {"two bytes, one decimal", Decoded({{0, 144}, {2, 0x21}, {12, 3}}, 2000, wrapping(1025)), 1025},
      {"one reading", Decoded(twoBytes, 1, wrapping(1)), 1025},
      {"65535 readings", Decoded(twoBytes, 65535, wrapping(1026)), 1025},
      {"minutes", Decoded({{8, 0}, {9, 120}}, 5, wrapping(9)), 2000},
      {"hours", Decoded({{8, 0x1C}, {9, 0x20}, {28, 1}}, 5, wrapping(9)), 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const DataSet& d = c.d;
    const DataSet back = Parsed(FormatExportFile(d));
    // The counts as held, each readable where the decoder put it.
    EXPECT_EQ(back.readings, d.readings);
    EXPECT_EQ(back.readingCount, d.readingCount);
    EXPECT_EQ(back.lastReadingIndex, d.readingCount - 1);
    EXPECT_EQ(back.fullScaleCounts, d.fullScaleCounts);
    EXPECT_EQ(back.maxCount, d.maxCount);
    EXPECT_EQ(back.overRangeCount, c.overRangeCount);
    EXPECT_DOUBLE_EQ(back.fullScale, d.fullScale);
    EXPECT_DOUBLE_EQ(back.unitsPerCount, d.unitsPerCount);
    // The level comes back only as exactly as the file's text gives it, so half a count of
    // difference is allowed.
    EXPECT_NEAR(back.levelValue, d.levelValue, 0.5 * d.unitsPerCount);
    EXPECT_EQ(back.readingFormat, d.readingFormat);
    EXPECT_EQ(back.shortReadingFormat, d.shortReadingFormat);
    EXPECT_EQ(back.readingFormatCode, d.readingFormatCode);
    // The interval and the times.
    EXPECT_EQ(back.ticksPerSecond, d.ticksPerSecond);
    EXPECT_EQ(back.intervalTicks, d.intervalTicks);
    EXPECT_EQ(back.intervalTicksText, d.intervalTicksText);
    EXPECT_EQ(back.intervalSeconds, d.intervalSeconds);
    EXPECT_EQ(back.intervalInUnit, d.intervalInUnit);
    EXPECT_EQ(back.intervalUnitLabel, d.intervalUnitLabel);
    EXPECT_EQ(back.totalTicks, d.totalTicks);
    // An export file carries no configuration block, so the block stays as a new DataSet has it
    // and all derived values must come from the file's text.
    EXPECT_EQ(back.configBlock, DataSet{}.configBlock);
    // The texts.
    for (auto field : {&DataSet::transferDate, &DataSet::transferTime, &DataSet::idText1, &DataSet::idText2,
                       &DataSet::idText3, &DataSet::currentTypeUnit, &DataSet::currentTypeName,
                       &DataSet::modelDesignation, &DataSet::timeText1, &DataSet::timeText2, &DataSet::timeText3})
      EXPECT_EQ(back.*field, d.*field);
  }
}

TEST(ExportFileReading, ReadsTheEarlierProgramsFiles) {
  const std::string file = FormatExportFile(Decoded({}, 3, [](int i) { return 10 * i; }));
  std::string unquoted;
  for (char c : file)
    if (c != '"') unquoted += c;
  std::string lfOnly;
  for (char c : unquoted)
    if (c != '\r') lfOnly += c;
  // The expected set is read from the same file in its present form, so a difference below can
  // only come from the missing quotes, the bare LF line ends or the closing 0x1A, the DOS
  // end-of-file character.
  const DataSet expected = Parsed(file);
  for (const std::string& old : {unquoted + "\x1a", lfOnly, lfOnly + "\x1a"}) {
    const DataSet d = Parsed(old);
    test::ExpectSameStoredFields(d, expected);
    EXPECT_EQ(d.modelDesignation, expected.modelDesignation);
    EXPECT_EQ(d.timeText3, expected.timeText3);
    EXPECT_EQ(d.intervalUnitLabel, expected.intervalUnitLabel);
    EXPECT_EQ(d.readingFormat, expected.readingFormat);
  }
}

TEST(ExportFileReading, RefusesADamagedFileNamingTheLine) {
  const std::string file = FormatExportFile(Decoded({}, 3, [](int i) { return 10 * i; }));
  struct Case {
    const char* what;
    std::string content;
    int error;
    std::string detail;
  };
  const Case cases[] = {
      {"cut in the readings", WithLine(file, 23, nullptr), 62, "RUN1.EXP, line 23: the file ends before its 3 readings"},
      {"cut in the description", WithLine(file, 9, nullptr), 62,
       "RUN1.EXP, line 9: the file ends before its 20 describing lines"},
      {"last reading without line end", file.substr(0, file.size() - 2), 62,
       "RUN1.EXP, line 23: the file ends before its 3 readings"},
      {"no readings", WithLine(file, 15, "0"), 80, "RUN1.EXP, line 15: a reading count of 0, not 1 to 65535"},
      {"too many readings", WithLine(file, 15, "70000"), 80,
       "RUN1.EXP, line 15: a reading count of 70000, not 1 to 65535"},
      {"no ticks per second", WithLine(file, 18, "0"), 80, "RUN1.EXP, line 18: ticks per second of 0, not 1 to 255"},
      {"full scale below 0", WithLine(file, 19, "-25.00"), 80,
       "RUN1.EXP, line 19: a full scale of \"-25.00\", not a positive number"},
      {"a value of letters", WithLine(file, 22, "ten"), 80, "RUN1.EXP, line 22: a value of \"ten\", not a number"},
      {"a value with a stray letter", WithLine(file, 21, "  1.25X"), 80,
       "RUN1.EXP, line 21: a value of \"1.25X\", not a number"},
      {"a value beyond 16 bits", WithLine(file, 21, "5000.00"), 6,
       "RUN1.EXP, line 21: a reading of 40000 counts, not -32768 to 32767"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DataSet into;
    // The text set beforehand shows whether a refused file leaves the target as it was: parsing
    // must not store anything until the whole content is accepted.
    into.idText1 = "KEPT";
    try {
      ParseExportFile(c.content, into, "RUN1.EXP");
      ADD_FAILURE() << "read without error";
    } catch (const RunTimeError& e) {
      EXPECT_EQ(e.number, c.error);
      EXPECT_EQ(e.detail, c.detail);
    }
    EXPECT_EQ(into.idText1, "KEPT");
  }
}

TEST(ExportFileReading, AValueTooWideForItsPictureIsStillItsNumber) {
  DataSet d = Decoded({}, 3, [](int i) { return 10 * i; });
  d.readings[1] = 9000;  // 1125 units, wider than ###.##
  const std::string file = FormatExportFile(d);
  // Makes sure the file really holds the overflow form, the number with % in front as PRINT USING
  // writes it. Otherwise the comparison below would not show that the reader gets past the mark.
  ASSERT_NE(file.find("\r\n%1125"), std::string::npos);
  EXPECT_EQ(Parsed(file).readings, d.readings);
}

}  // namespace
}  // namespace qm

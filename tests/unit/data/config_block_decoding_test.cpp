#include "data/config_block_decoding.h"
#include "data/dataset.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "unit/config/error_number.h"

namespace qm {
namespace {

using testing::ErrorNumberOf;
using Bytes = std::vector<std::pair<int, int>>;  // (index, value) changes to the usual block

// A one-byte KT-05/2K instrument with three readings, 10 s apart, full scale
// 25; quantity n of the setup is "T<n>" in "U<n>", and each word of the
// language is "M" and the number of its message.
struct BlockFixture {
  // Changes go in after the usual values and so override them. Bytes 10 to 12 give the full scale
  // as 2.5 x 10^1 = 25, and bytes 3 and 4 read in hex give instrument number 1205.
  explicit BlockFixture(const Bytes& changes = {}) {
    auto& b = d.configBlock;
    b[0] = 81, b[1] = 0x20, b[2] = 0x10, b[3] = 0x12, b[4] = 0x05, b[6] = 0x05;
    b[7] = 1, b[9] = 10, b[10] = 2, b[11] = 5, b[12] = 1, b[33] = 3;
    for (auto [index, value] : changes) b[static_cast<size_t>(index)] = value;
    // Type codes count from 1 but the array from 0, so type code 6 is types[5].
    for (int n = 0; n < 16; ++n) types[static_cast<size_t>(n)] = {"T" + std::to_string(n + 1), "U" + std::to_string(n + 1)};
  }
  BlockCheck check() { return CheckConfigBlock(d, true); }
  void decode() { DecodeConfigBlock(d, types, texts); }
  void decodeAgain() { DecodeConfigBlockAgain(d, types, texts); }
  // What a completed read does with the block.
  const DataSet& read() {
    // A fatal ASSERT cannot stand in a function that returns a value, so decoding goes on even
    // after a refused block.
    EXPECT_EQ(check(), BlockCheck::Accepted);
    decode();
    return d;
  }

  DataSet d;
  QuantityTypes types;
  BlockTexts texts{"M40", "M41", "M42", "M65", {"M234", "M188", "M189", "M190", "M191", "M199", "M200"}};
};

// The high hex digit of byte 2 gives the width: 1 for one byte, 2 for two, anything else as in the
// last row leaves the counts alone. Its low digit selects the size suffix, depending on the kind
// in byte 0. In the rows where the second byte of a number ends in a letter, a 0 replaces the
// digit before it: 0x60 and 0x1F give 600F.
TEST(ConfigBlock, WidthMarkerAndModelDesignation) {
  struct Case {
    const char* what;
    Bytes bytes;
    int fullScaleCounts, maxCount;
    bool overRangeFlag;
    int overRangeCount;
    std::string modelDesignation, instrumentNumber;
  };
  const Case cases[] = {
      {"kind 81", {}, 200, 255, true, 255, "KT-05/2K", "1205"},
      {"kind 144, two bytes, /8K", {{0, 144}, {2, 0x21}}, 1000, 1024, true, 1025, "KT-05/8K", "1205"},
      {"kind 144, code A is /4K", {{0, 144}, {2, 0x1A}}, 200, 255, true, 255, "KT-05/4K", "1205"},
      {"kind 144, code 5 has no size", {{0, 144}, {2, 0x15}}, 200, 255, true, 255, "KT-05", "1205"},
      {"kind 49 has no size", {{0, 49}}, 200, 255, true, 255, "KT-05", "1205"},
      {"byte 1 below 16", {{1, 0x02}}, 200, 255, false, 2000, "KT-05/2K", "1205"},
      {"VW family", {{1, 0x31}, {6, 0x42}}, 200, 255, false, 2000, "VW-42/2K", "1205"},
      {"HZQ family", {{1, 0x40}}, 200, 255, true, 255, "HZQ-05/2K", "1205"},
      {"FX family, byte 4 0x3B", {{1, 0x50}, {4, 0x3B}}, 200, 255, true, 255, "FX-305/2K", "120B"},
      {"numbered model", {{1, 0x10}, {5, 0x60}, {6, 0x1F}}, 200, 255, true, 255, "600F/2K", "1205"},
      {"letter family is numbered", {{1, 0xA0}, {3, 0}, {5, 0x7}, {6, 0xAB}}, 200, 255, true, 255, "70B/2K", "005"},
      {"unknown width keeps the old one", {{2, 0x30}}, 1000, 1024, true, 2000, "KT-05/2K", "1205"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlockFixture f(c.bytes);
    // Starting from the two-byte counts makes the one-byte rows prove that decoding sets 200 and
    // 255, and the unknown-width row that it leaves these alone.
    f.d.fullScaleCounts = 1000;
    f.d.maxCount = 1024;
    const DataSet& d = f.read();
    EXPECT_EQ(d.fullScaleCounts, c.fullScaleCounts);
    EXPECT_EQ(d.maxCount, c.maxCount);
    EXPECT_EQ(d.overRangeFlag, c.overRangeFlag);
    EXPECT_EQ(d.overRangeCount, c.overRangeCount);
    EXPECT_EQ(d.modelDesignation, c.modelDesignation);
    EXPECT_EQ(d.instrumentNumber, c.instrumentNumber);
  }
}

// The level is a count times the units per count: 40 x 25/200 = 5 in one byte, and 0x0190 = 400 x
// 25/1000 = 10 in two. The wider level takes over byte 24, so time counter 2 loses its top byte;
// 0x015FCD is 90061 s either way, or 25:01:01.
TEST(ConfigBlock, ScaleLevelAndTimes) {
  struct Case {
    const char* what;
    Bytes bytes;
    double fullScale, unitsPerCount, levelValue;
    std::string timeText2;
  };
  const Bytes times = {{19, 0}, {20, 0}, {21, 0x0E}, {22, 0x8D},      // 3725 ticks
                       {28, 0x01}, {29, 0}, {30, 0}, {31, 0x01}};      // 2^24 + 1 ticks
  const Case cases[] = {
      // One byte: level in byte 23, time counter 2 in bytes 24 to 27.
      {"one byte", {{23, 40}, {24, 0}, {25, 0x01}, {26, 0x5F}, {27, 0xCD}}, 25, 0.125, 5, "25:01:01"},
      // Two bytes: level in bytes 23 and 24, time counter 2 in bytes 25 to 27 only.
      {"two bytes", {{2, 0x20}, {23, 1}, {24, 0x90}, {25, 0x01}, {26, 0x5F}, {27, 0xCD}}, 25, 0.025, 10, "25:01:01"},
      {"power of ten", {{10, 0}, {11, 5}, {12, 3}}, 500, 2.5, 0, "0:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = times;
    bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
    BlockFixture f(bytes);
    const DataSet& d = f.read();
    EXPECT_DOUBLE_EQ(d.fullScale, c.fullScale);
    EXPECT_DOUBLE_EQ(d.unitsPerCount, c.unitsPerCount);
    EXPECT_DOUBLE_EQ(d.levelValue, c.levelValue);
    EXPECT_EQ(d.ticksPerSecond, 1);
    EXPECT_EQ(d.intervalTicks, 10);
    EXPECT_EQ(d.intervalTicksText, " 10");
    EXPECT_EQ(d.intervalSeconds, 10);
    EXPECT_EQ(d.timeText1, "1:02:05");
    EXPECT_EQ(d.timeText2, c.timeText2);
    // The last-reading counter is a single: 2^24 + 1 is held as 2^24.
    EXPECT_EQ(d.totalTicks, 16777216.0);
    // 2^24 s is 4660 h and 1216 s, hence 20:16; a counter held exactly would show 20:17.
    EXPECT_EQ(d.timeText3, "4660:20:16");
  }
}

// The type code is the low hex digit of byte 4 plus 1, so 0x3B gives 12. Every row also carries a
// quantity in the block, which shows that only certain models use it. There byte 13 picks the unit
// from texts.units, and bytes 14 to 18 spell the name with blanks and zeros left out.
TEST(ConfigBlock, MeasuredQuantityFromTheSetupOrTheBlock) {
  const Bytes co2 = {{13, 0}, {14, 67}, {15, 79}, {16, 32}, {17, 0}, {18, 50}};
  auto with = [&co2](Bytes bytes) {
    bytes.insert(bytes.end(), co2.begin(), co2.end());
    return bytes;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    int typeCode;  // 0: the block names the quantity
    std::string name, unit;
  };
  const Case cases[] = {
      {"type digit 5", with({}), 6, "T6", "U6"},
      {"byte 4 0x3B", with({{4, 0x3B}}), 12, "T12", "U12"},
      {"type digit F", with({{4, 0x0F}}), 16, "T16", "U16"},
      {"model 247", with({{0, 49}, {1, 0x10}, {5, 0x02}, {6, 0x47}}), 0, "CO2", "M234"},
      {"model 6012 of kind 81", with({{1, 0x10}, {5, 0x60}, {6, 0x12}}), 0, "CO2", "M234"},
      {"model 6012 of kind 144", with({{0, 144}, {1, 0x10}, {2, 0x14}, {5, 0x60}, {6, 0x12}}), 6, "T6", "U6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BlockFixture f(c.bytes);
    const DataSet& d = f.read();
    // Where the block names the quantity, the type code is left unchecked.
    if (c.typeCode != 0) {
      EXPECT_EQ(d.typeCode, c.typeCode);
    }
    EXPECT_EQ(d.currentTypeName, c.name);
    EXPECT_EQ(d.currentTypeUnit, c.unit);
  }
}

// Decoding again after a language change takes the new words and nothing
// else: the two-byte width the main menu has set back, the offset carried by
// full scale and level, and a quantity from the setup renamed since all stay.
TEST(ConfigBlock, DecodingAgainChangesOnlyTheWords) {
  // 120 ticks at one per second make the interval unit a minute, so the label must follow the new
  // word for it.
  const Bytes twoBytes = {{0, 144}, {2, 0x21}, {9, 120}, {23, 1}, {24, 0x90}, {25, 0x01}, {26, 0x5F}, {27, 0xCD}};
  const Bytes ownQuantity = {{1, 0x10}, {5, 0x02}, {6, 0x47}, {13, 1}, {14, 67}, {15, 79}, {18, 50}};  // model 247
  struct Case {
    const char* what;
    Bytes bytes;
    std::string unitAfter;
  };
  const Case cases[] = {
      {"quantity from the setup", {}, "U6"},
      {"quantity in the block", ownQuantity, "ppb"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = twoBytes;
    bytes.insert(bytes.end(), c.bytes.begin(), c.bytes.end());
    BlockFixture f(bytes);
    f.read();
    f.d.dataSetName = "RUN";
    ApplyOffset(f.d, 2);
    // Taken after the offset is applied, so a full scale or level worked out afresh from the block
    // would differ from this copy.
    const DataSet before = f.d;
    // Working from this width again would give 25/200 units per count instead of 25/1000, and
    // would read byte 24, part of the level, into time counter 2.
    f.d.fullScaleCounts = 200;  // as every entry of the main menu leaves it
    f.types[5] = {"RENAMED", "X"};
    f.texts.second = "s", f.texts.minute = "m", f.texts.hour = "h", f.texts.day = "d";
    f.texts.units[1] = "ppb";

    f.decodeAgain();
    const DataSet& d = f.d;
    EXPECT_EQ(d.durationHeading, "d:h:m:s");
    EXPECT_EQ(d.shortDurationHeading, "d:h:m");
    EXPECT_EQ(d.intervalUnitLabel, "m");
    EXPECT_EQ(d.currentTypeUnit, c.unitAfter);
    EXPECT_EQ(d.currentTypeName, before.currentTypeName);
    EXPECT_EQ(d.timeText2, before.timeText2);
    EXPECT_EQ(d.fullScaleCounts, 200);
    EXPECT_EQ(d.fullScale, before.fullScale);
    EXPECT_EQ(d.levelValue, before.levelValue);
    EXPECT_EQ(d.unitsPerCount, before.unitsPerCount);
    EXPECT_EQ(d.readings, before.readings);
  }

  BlockFixture none;  // no data set: nothing to decode
  // Zero ticks per second raises error 11 in an ordinary decode, so getting 0 here shows that the
  // block was not decoded.
  none.d.configBlock[7] = 0;
  EXPECT_EQ(ErrorNumberOf([&] { none.decodeAgain(); }), 0);
}

// Going on from the main menu with a two-byte data set takes its width from
// the block again: every value is the read's, the offset kept and the
// readings untouched; without a data set nothing is decoded.
TEST(ConfigBlock, TheHeldDataSetIsDecodedAsItsReadLeftIt) {
  const Bytes twoBytes = {{0, 144}, {2, 0x21}, {9, 120}, {23, 1}, {24, 0x90}, {25, 0x01}, {26, 0x5F}, {27, 0xCD}};
  for (const double offset : {0.0, 2.0}) {
    SCOPED_TRACE(offset);
    BlockFixture f(twoBytes);
    f.read();
    f.d.dataSetName = "RUN";
    f.d.readings = {10, 700, 1025};
    if (offset != 0) ApplyOffset(f.d, offset);
    const DataSet before = f.d;
    f.d.fullScaleCounts = 200;  // as every entry of the main menu leaves it
    DecodeHeldDataSet(f.d, f.types, f.texts);
    const DataSet& d = f.d;
    EXPECT_EQ(d.fullScaleCounts, 1000);
    EXPECT_EQ(d.maxCount, before.maxCount);
    EXPECT_EQ(d.unitsPerCount, before.unitsPerCount);
    EXPECT_EQ(d.fullScale, before.fullScale);
    EXPECT_EQ(d.levelValue, before.levelValue);
    EXPECT_EQ(d.readingFormat, before.readingFormat);
    EXPECT_EQ(d.offsetValue, before.offsetValue);
    EXPECT_EQ(d.readings, before.readings);
  }

  BlockFixture none;  // no data set: its empty block is not decoded
  none.d.configBlock[7] = 0;
  EXPECT_EQ(ErrorNumberOf([&] { DecodeHeldDataSet(none.d, none.types, none.texts); }), 0);
}

// Byte 7 is the ticks per second, which cannot be 0. Bytes 8 and 9 hold the interval: 0x800A is
// 32778, above the 16-bit limit of 32767.
TEST(ConfigBlock, DecodingErrors) {
  BlockFixture noTicks({{7, 0}});
  EXPECT_EQ(ErrorNumberOf([&] { noTicks.decode(); }), 11);
  BlockFixture longInterval({{8, 0x80}});
  EXPECT_EQ(ErrorNumberOf([&] { longInterval.decode(); }), 6);
}

// The count is 1 x 256 + 2 = 258, and the vector gets one element more. Old readings are wiped by
// the check alone, so new ones must be stored after it.
TEST(ConfigBlock, SizesTheReadingsAnew) {
  BlockFixture f({{32, 1}, {33, 2}});
  f.d.readings = {5, 6};
  EXPECT_EQ(f.check(), BlockCheck::Accepted);
  EXPECT_EQ(f.d.readingCount, 258);
  EXPECT_EQ(f.d.lastReadingIndex, 257);
  EXPECT_EQ(f.d.readings, std::vector<std::int16_t>(259, 0));
}

}  // namespace
}  // namespace qm

#include "link/config_block.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control.h"
#include "platform/fake/fake_platform.h"
#include "support/program_fixture.h"
#include "unit/config/error_number.h"

namespace qm {
namespace {

using testing::ErrorNumberOf;
using Bytes = std::vector<std::pair<int, int>>;  // (index, value) changes to the usual block

// A one-byte KT-05/2K instrument with three readings, 10 s apart, full scale 25.
struct BlockFixture : test::ProgramFixture {
  explicit BlockFixture(const Bytes& changes = {}) {
    auto& b = p.data.configBlock;
    b[0] = 81, b[1] = 0x20, b[2] = 0x10, b[3] = 0x12, b[4] = 0x05, b[6] = 0x05;
    b[7] = 1, b[9] = 10, b[10] = 2, b[11] = 5, b[12] = 1, b[33] = 3;
    for (auto [index, value] : changes) b[static_cast<size_t>(index)] = value;
    for (int n = 0; n < 16; ++n) p.setup.types[static_cast<size_t>(n)] = {"T" + std::to_string(n + 1), "U" + std::to_string(n + 1)};
  }
  // CheckConfigBlock; true when it ended by entering the main menu.
  bool check() {
    try {
      CheckConfigBlock(p);
      return false;
    } catch (const MenuTransfer& to) {
      EXPECT_EQ(to.menu, kMainMenu);
      return true;
    }
  }
  // What a completed read does with the block.
  const DataSet& read() {
    EXPECT_FALSE(check());
    DecodeConfigBlock(p);
    return p.data;
  }
};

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
    f.p.data.fullScaleCounts = 1000;
    f.p.data.maxCount = 1024;
    const DataSet& d = f.read();
    EXPECT_EQ(d.fullScaleCounts, c.fullScaleCounts);
    EXPECT_EQ(d.maxCount, c.maxCount);
    EXPECT_EQ(d.overRangeFlag, c.overRangeFlag);
    EXPECT_EQ(d.overRangeCount, c.overRangeCount);
    EXPECT_EQ(d.modelDesignation, c.modelDesignation);
    EXPECT_EQ(d.instrumentNumber, c.instrumentNumber);
  }
}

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
    EXPECT_EQ(d.timeText3, "4660:20:16");
  }
}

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
    if (c.typeCode != 0) {
      EXPECT_EQ(d.typeCode, c.typeCode);
    }
    EXPECT_EQ(d.currentTypeName, c.name);
    EXPECT_EQ(d.currentTypeUnit, c.unit);
  }
}

TEST(TypeFromBlock, UnitByCode) {
  const std::pair<int, std::string> units[] = {{0, "M234"}, {1, "M188"}, {2, "M189"}, {3, "M190"}, {4, "M191"},
                                               {5, "M199"}, {6, "M200"}, {7, " 7"},     {255, " 255"}};
  for (const auto& [code, unit] : units) {
    BlockFixture f({{13, code}});
    TypeFromBlock(f.p);
    EXPECT_EQ(f.p.data.currentTypeUnit, unit) << code;
  }
}

TEST(ConfigBlock, IntervalUnitAndHeadings) {
  struct Case {
    int ticksHigh, ticksLow, ticksPerSecond;
    int inUnit;
    std::string label, heading, shortHeading;
  };
  const Case cases[] = {
      {0, 59, 1, 59, "M40", "M42:M41:M40", "M42:M41:M40"},
      {0, 25, 10, 2, "M40", "M42:M41:M40", "M42:M41:M40"},  // 2.5 s to the even 2
      {0, 150, 1, 2, "M41", "M65:M42:M41:M40", "M65:M42:M41"},
      {14, 15, 1, 60, "M41", "M65:M42:M41:M40", "M65:M42:M41"},  // 3599 s
      {14, 16, 1, 1, "M42", "M65:M42:M41:M40", "M65:M42"},
      {0x1C, 0x20, 1, 2, "M42", "M65:M42:M41:M40", "M65:M42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(256 * c.ticksHigh + c.ticksLow);
    BlockFixture f({{7, c.ticksPerSecond}, {8, c.ticksHigh}, {9, c.ticksLow}});
    const DataSet& d = f.read();
    EXPECT_EQ(d.intervalInUnit, c.inUnit);
    EXPECT_EQ(d.intervalUnitLabel, c.label);
    EXPECT_EQ(d.durationHeading, c.heading);
    EXPECT_EQ(d.shortDurationHeading, c.shortHeading);
  }
}

// Decoding again after a language change takes the new words and nothing
// else: the two-byte width the main menu has set back, the offset carried by
// full scale and level, and a quantity from the setup renamed since all stay.
TEST(ConfigBlock, DecodingAgainChangesOnlyTheWords) {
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
    f.p.data.dataSetName = "RUN";
    ApplyOffset(f.p.data, 2);
    const DataSet before = f.p.data;
    f.p.data.fullScaleCounts = 200;  // as every entry of the main menu leaves it
    f.p.setup.types[5] = {"RENAMED", "X"};
    for (auto [n, text] : {std::pair{40, "s"}, {41, "m"}, {42, "h"}, {65, "d"}, {188, "ppb"}})
      f.p.messages.entries[n] = text;

    DecodeConfigBlockAgain(f.p);
    const DataSet& d = f.p.data;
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
  none.p.data.configBlock[7] = 0;
  EXPECT_EQ(ErrorNumberOf([&] { DecodeConfigBlockAgain(none.p); }), 0);
}

TEST(ConfigBlock, DecodingErrors) {
  BlockFixture noTicks({{7, 0}});
  EXPECT_EQ(ErrorNumberOf([&] { DecodeConfigBlock(noTicks.p); }), 11);
  BlockFixture longInterval({{8, 0x80}});
  EXPECT_EQ(ErrorNumberOf([&] { DecodeConfigBlock(longInterval.p); }), 6);
}

TEST(ConfigBlock, SizesTheReadingsAnew) {
  BlockFixture f({{32, 1}, {33, 2}});
  f.p.data.readings = {5, 6};
  EXPECT_FALSE(f.check());
  EXPECT_EQ(f.p.data.readingCount, 258);
  EXPECT_EQ(f.p.data.lastReadingIndex, 257);
  EXPECT_EQ(f.p.data.readings, std::vector<std::int16_t>(259, 0));
}

TEST(ConfigBlock, RefusesAnUnknownKindLeavingTheDataSet) {
  BlockFixture f({{0, 7}, {1, 0x20}});
  f.p.data.overRangeCount = 1025;
  f.p.data.readingCount = 9;
  EXPECT_TRUE(f.check());
  EXPECT_EQ(f.row(1), "M62");
  EXPECT_EQ(f.row(2), "M63");
  EXPECT_EQ(f.beeps(), 1);
  EXPECT_TRUE(f.p.keepScreen);
  EXPECT_EQ(f.p.data.overRangeCount, 1025);
  EXPECT_EQ(f.p.data.readingCount, 9);
}

TEST(ConfigBlock, NoReadingsIsRefusedOutsideTheLiveDisplay) {
  BlockFixture f({{33, 0}});
  EXPECT_TRUE(f.check());
  EXPECT_EQ(f.row(1), "M64");
  EXPECT_EQ(f.beeps(), 1);
  EXPECT_TRUE(f.p.keepScreen);

  BlockFixture live({{2, 0x20}, {33, 0}});
  live.p.liveMode = true;
  live.p.data.readingCount = 9;
  EXPECT_FALSE(live.check());
  EXPECT_EQ(live.p.data.fullScaleCounts, 1000);
  EXPECT_EQ(live.p.data.readingCount, 9);
  EXPECT_EQ(live.beeps(), 0);
}

TEST(ConfigBlock, RawDumpShowsTheBlockUntilEnter) {
  BlockFixture f;
  for (int i = 0; i < kConfigBlockLength; ++i) f.p.data.configBlock[static_cast<size_t>(i)] = i * 7;
  f.p.rawDumpMode = true;
  // With no key the dump stays on screen.
  EXPECT_THROW(f.check(), fake::ScriptExhausted);
  auto columns = [](int first, int last) {
    std::string text;
    for (int i = first; i <= last; ++i) {
      const std::string value = std::to_string(i * 7);
      text += std::string(8 - value.size(), ' ') + value;
    }
    return text;
  };
  EXPECT_EQ(f.row(1), columns(0, 9));
  EXPECT_EQ(f.row(2), columns(10, 19));
  EXPECT_EQ(f.row(3), columns(20, 29));
  EXPECT_EQ(f.row(4), columns(30, 33));
  EXPECT_TRUE(f.p.rawDumpMode);

  f.os.keys.press("\r");
  EXPECT_TRUE(f.check());
  EXPECT_FALSE(f.p.rawDumpMode);
  EXPECT_EQ(f.row(1), "");
  EXPECT_EQ(f.p.data.readingCount, 0);  // nothing of the block was taken
}

}  // namespace
}  // namespace qm

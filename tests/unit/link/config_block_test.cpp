#include "link/config_block.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "control.h"
#include "platform/fake/fake_platform.h"
#include "support/program_fixture.h"

namespace qm {
namespace {

using Bytes = std::vector<std::pair<int, int>>;  // (index, value) changes to the usual block

// The block as the program takes it: the words from the message table, the
// refusals and the raw dump on the screen (the arithmetic is tested with the
// core). A one-byte KT-05/2K instrument with three readings, 10 s apart,
// full scale 25.
struct BlockFixture : test::ProgramFixture {
  explicit BlockFixture(const Bytes& changes = {}) {
    auto& b = p.data.configBlock;
    b[0] = 81, b[1] = 0x20, b[2] = 0x10, b[3] = 0x12, b[4] = 0x05, b[6] = 0x05;
    b[7] = 1, b[9] = 10, b[10] = 2, b[11] = 5, b[12] = 1, b[33] = 3;
    for (auto [index, value] : changes) b[static_cast<size_t>(index)] = value;
    for (int n = 0; n < 16; ++n) p.setup.types[static_cast<size_t>(n)] = {"T" + std::to_string(n + 1), "U" + std::to_string(n + 1)};
  }
  // CheckConfigBlock; true when it ended by entering the main menu.
  bool check(bool forLiveDisplay = false) {
    try {
      CheckConfigBlock(p, forLiveDisplay);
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

TEST(TypeFromBlock, UnitByCode) {
  const std::pair<int, std::string> units[] = {{0, "M234"}, {1, "M188"}, {2, "M189"}, {3, "M190"}, {4, "M191"},
                                               {5, "M199"}, {6, "M200"}, {7, " 7"},     {255, " 255"}};
  for (const auto& [code, unit] : units) {
    BlockFixture f({{13, code}});
    TypeFromBlock(f.p.data, BlockTextsOf(f.p.messages));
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

TEST(ConfigBlock, RefusesAnUnknownKindLeavingTheDataSet) {
  BlockFixture f({{0, 7}, {1, 0x20}});
  f.p.data.overRangeCount = 1025;
  f.p.data.readingCount = 9;
  EXPECT_TRUE(f.check());
  EXPECT_EQ(f.row(1), "M62");
  EXPECT_EQ(f.row(2), "M63");
  EXPECT_EQ(f.beeps(), 1);
  EXPECT_TRUE(f.p.menu.keepScreen);
  EXPECT_EQ(f.p.data.overRangeCount, 1025);
  EXPECT_EQ(f.p.data.readingCount, 9);
}

TEST(ConfigBlock, NoReadingsIsRefusedOutsideTheLiveDisplay) {
  BlockFixture f({{33, 0}});
  EXPECT_TRUE(f.check());
  EXPECT_EQ(f.row(1), "M64");
  EXPECT_EQ(f.beeps(), 1);
  EXPECT_TRUE(f.p.menu.keepScreen);

  BlockFixture live({{2, 0x20}, {33, 0}});
  live.p.data.readingCount = 9;
  EXPECT_FALSE(live.check(true));
  EXPECT_EQ(live.p.data.fullScaleCounts, 1000);
  EXPECT_EQ(live.p.data.readingCount, 9);
  EXPECT_EQ(live.beeps(), 0);
}

TEST(ConfigBlock, RawDumpShowsTheBlockUntilEnter) {
  BlockFixture f;
  for (int i = 0; i < kConfigBlockLength; ++i) f.p.data.configBlock[static_cast<size_t>(i)] = i * 7;
  f.p.link.rawDumpOwed = true;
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
  EXPECT_TRUE(f.p.link.rawDumpOwed);

  f.os.keys.press("\r");
  EXPECT_TRUE(f.check());
  EXPECT_FALSE(f.p.link.rawDumpOwed);
  EXPECT_EQ(f.row(1), "");
  EXPECT_EQ(f.p.data.readingCount, 0);  // nothing of the block was taken
}

}  // namespace
}  // namespace qm

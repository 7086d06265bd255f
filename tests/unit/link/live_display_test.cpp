#include <gtest/gtest.h>

#include <algorithm>

#include "link/link_fixture.h"

namespace qm {
namespace {

using std::chrono::milliseconds;
using test::LinkFixture;
using test::OneByteBlock;
using test::TwoByteBlock;

constexpr size_t kBlock = 34;

struct LiveFixture : LinkFixture {
  LiveFixture() { mode = ReadMode::Live; }
  // Readings of `width` bytes, a new one every 300 ms; the bytes of one reading follow each other at once.
  void readingsEvery300ms(std::vector<std::uint8_t> block, const std::vector<std::uint8_t>& bytes, int width) {
    instrument(std::move(block), bytes);
    for (size_t i = 0; i < bytes.size(); i += static_cast<size_t>(width)) qm7.gaps[kBlock + i] = milliseconds{300};
  }
  // The value field in the frame's middle row, whenever an acknowledgement goes out.
  void watchValueField(int column) {
    os.serial.onSend = [this, column, inner = os.serial.onSend](fake::FakeSerialLine& l, std::uint8_t b) {
      if (inner) inner(l, b);
      shown.push_back(p.screen.rowText(10).substr(static_cast<size_t>(column - 1), 6));
    };
  }
  // When the serial line last logged `entry`.
  milliseconds lastLogged(const std::string& entry) const {
    const auto& log = os.serial.log;
    const auto it = std::find(log.rbegin(), log.rend(), entry);
    if (it == log.rend()) ADD_FAILURE() << "never logged: " << entry;
    return it == log.rend() ? milliseconds{-1} : os.serial.logTimes[static_cast<size_t>(log.rend() - it - 1)];
  }
  std::vector<std::string> shown;
};

TEST(LiveDisplay, ShowsEachReadingInTheFrameUntilTheStopKey) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> block;
    std::vector<std::uint8_t> bytes;
    int width;
    int column;  // of the value field: the title "M82 100 " or "M82 1000 " centred on column 40
    std::string value;
  } cases[] = {
      {"one-byte, 100 full scale", OneByteBlock(0), {0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64, 0x64}, 1, 37, " 50.00"},
      {"two-byte, 1000 full scale", TwoByteBlock(0), {0x01, 0xF4, 0x01, 0xF4, 0x01, 0xF4, 0x01, 0xF4, 0x01, 0xF4, 0x01, 0xF4}, 2, 38, " 500.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LiveFixture f;
    f.readingsEvery300ms(c.block, c.bytes, c.width);
    f.watchValueField(c.column);
    f.os.keys.press("\r");
    f.os.keys.keyAfter(milliseconds{3100}, "s");  // the stop key, in either case
    f.os.keys.press("\r");
    EXPECT_EQ(f.read(), 0);
    EXPECT_EQ(f.shown.back(), c.value);
    EXPECT_EQ(f.shownRow(10), "M7");
    EXPECT_EQ(f.shownRow(14), "M84");
    EXPECT_EQ(f.beeps(), 0);
    EXPECT_FALSE(f.os.serial.isOpen());
    EXPECT_EQ(f.p.data.dataSetName, "None");
    EXPECT_LT(f.qm7.sentCount(), c.bytes.size() + kBlock);  // stopped before the instrument ran out
  }
}

// Every received byte starts the count of quiet polls afresh: the look right
// after it is the first, each quarter-second pause without a byte one more,
// and the tenth ends the display.
TEST(LiveDisplay, TenQuietPollsAfterTheLastByteEndIt) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> block;
    std::vector<std::uint8_t> bytes;
    int width;
  } cases[] = {
      {"one-byte", OneByteBlock(0), {0x10, 0x20}, 1},
      {"two-byte", TwoByteBlock(0), {0x01, 0xF4, 0x01, 0xF4}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LiveFixture f;
    f.readingsEvery300ms(c.block, c.bytes, c.width);
    f.os.keys.press("\r\r");
    EXPECT_EQ(f.read(), 0);
    EXPECT_EQ(f.shownRow(5), std::string(29, ' ') + "M6");
    EXPECT_EQ(f.shownRow(10), "M7");
    EXPECT_EQ(f.shownRow(14), "M84");
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_FALSE(f.os.serial.isOpen());
    ASSERT_EQ(f.qm7.sentCount(), kBlock + c.bytes.size());
    // The last byte is acknowledged the moment it is taken; the port closes
    // after nine quiet pauses and the time-out signal.
    constexpr milliseconds kQuietPause{250}, kBeepPause{100};
    EXPECT_EQ(f.lastLogged("close") - f.lastLogged("send 00"), 9 * kQuietPause + kBeepPause);
  }
}

TEST(LiveDisplay, WithoutABlockTheFullScaleIsTypedAndReadingsAreOneByte) {
  LiveFixture f;
  int reopened = 0;
  f.os.serial.onOpen = [&](fake::FakeSerialLine& l) { reopened = l.opens == 2; };
  f.os.serial.onSend = [&](fake::FakeSerialLine& l, std::uint8_t) {
    if (reopened && l.sent.size() < 6) l.arrive(0x64, milliseconds{300});
    f.shown.push_back(f.p.screen.rowText(10).substr(36, 6));
  };
  f.os.keys.press("\r100\r\r");
  EXPECT_EQ(f.read(), 0);
  EXPECT_EQ(f.p.data.fullScale, 100);
  EXPECT_EQ(f.p.data.unitsPerCount, 0.5);
  EXPECT_EQ(f.p.data.readingFormat, "###.##");
  EXPECT_EQ(f.shown.back(), " 50.00");
  EXPECT_EQ(f.shownRow(14), "M84");
}

TEST(ShowLiveIntro, WritesItsLinesAboveTheBottom) {
  LinkFixture f;
  ShowLiveIntro(f.p);
  EXPECT_EQ(f.row(19), "M78M79");
  EXPECT_EQ(f.row(20), "");
  EXPECT_EQ(f.row(22), "M80");
}

}  // namespace
}  // namespace qm

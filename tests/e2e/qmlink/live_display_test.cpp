// Main menu item 4: the live display of the simulated instrument's reading,
// ended by the stop key and by the instrument falling silent.
#include "qmlink/instrument_test.h"

namespace e2e {
namespace {

using LiveDisplayTest = InstrumentTest;

constexpr int kPromptRow = 10;

TEST_F(LiveDisplayTest, ShowsReadingsUntilTheStopKey) {
  ASSERT_TRUE(startSimulator({"--file", sample("ONEBYTE.DAT"), "--live", "--live-interval", "200"}));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(wakeUp("4"));
  std::string value;
  ASSERT_TRUE(waitForLiveValue(value));
  EXPECT_GT(s.columnOf(kPromptRow - 3, msg(82)), 0);
  EXPECT_EQ(s.columnOf(25, msg(83)), 5);
  s.type(msg(171));
  ASSERT_TRUE(waitForMessageAt(kPromptRow + 4, 84));
  EXPECT_EQ(s.columnOf(kPromptRow, msg(7)), 1);
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMainMenu());
}

TEST_F(LiveDisplayTest, EndsWhenTheInstrumentFallsSilent) {
  ASSERT_TRUE(startSimulator({"--file", sample("TWOBYTE.DAT"), "--live", "--live-interval", "200",
                              "--stop-after", "40"}));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(wakeUp("4"));
  std::string value;
  ASSERT_TRUE(waitForLiveValue(value));
  const int before = beeps();
  ASSERT_TRUE(waitForMessageAt(kPromptRow + 4, 84));
  EXPECT_EQ(s.columnOf(5, msg(6)), 30);
  EXPECT_EQ(beeps(), before + 1);
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMainMenu());
}

// The run command's simulator: one instrument for a read and the live display.
TEST_F(LiveDisplayTest, OneSimulatedInstrumentServesAReadAndTheLiveDisplay) {
  ASSERT_TRUE(startSimulator({"--file", sample("ONEBYTE.DAT"), "--auto", "--live-interval", "200"}));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(wakeUp("1"));
  readThroughToDataOutputMenu(2);
  s.type("4");
  ASSERT_TRUE(waitForMainMenu());
  ASSERT_TRUE(wakeUp("4"));
  std::string value;
  ASSERT_TRUE(waitForLiveValue(value));
  s.type(msg(171));
  ASSERT_TRUE(waitForMessageAt(kPromptRow + 4, 84));
}

}  // namespace
}  // namespace e2e

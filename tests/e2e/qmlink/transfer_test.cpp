// Reading the instrument through main menu item 1, its failures and the raw
// dump, with the real serial code and the simulator on a pseudo-terminal.
#include "qmlink/instrument_test.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

using TransferTest = InstrumentTest;

constexpr int kTopRow = 5, kMiddleRow = 12;

TEST_F(TransferTest, ReadsInstrumentsWithOneAndTwoByteReadings) {
  const struct {
    const char* file;
    int idQuestions;
    int bytesPerReading;
  } instruments[] = {{"ONEBYTE.DAT", 2, 1}, {"TWOBYTE.DAT", 2, 2}, {"KIND49.DAT", 1, 1}};
  for (const auto& instrument : instruments) {
    SCOPED_TRACE(instrument.file);
    ASSERT_TRUE(startSimulator({"--file", sample(instrument.file)}));
    auto& s = start();
    ASSERT_TRUE(startToMainMenu());
    ASSERT_TRUE(wakeUp("1"));
    readThroughToDataOutputMenu(instrument.idQuestions);
    ASSERT_TRUE(s.waitUntil("the simulator's report", [&] { return !reported("acks_received").empty(); }));
    EXPECT_EQ(reported("acks_received"), reported("bytes_sent"));
    const int readings = (std::stoi(reported("bytes_sent")) - 34) / instrument.bytesPerReading;
    EXPECT_GT(readings, 0);
    s.type("4");
    ASSERT_TRUE(waitForMainMenu());
    session.reset();
    simulator.reset();
    work.remove("qm7sim.report");
  }
}

TEST_F(TransferTest, AnInstrumentThatStopsAfterTheBlockTimesOut) {
  ASSERT_TRUE(startSimulator({"--file", sample("ONEBYTE.DAT"), "--stop-after", "34"}));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(wakeUp("1"));
  ASSERT_TRUE(s.waitForText(msg(69)));  // the block came: the transfer screen
  ASSERT_TRUE(s.waitForText(msg(6)));
  ASSERT_TRUE(waitForMessageAt(25, 5));
  EXPECT_GT(s.columnOf(kTopRow, msg(6)), 1);
  EXPECT_EQ(s.columnOf(kMiddleRow, msg(7)), 1);
  EXPECT_EQ(s.columnOf(kMiddleRow + 2, msg(9)), 1);
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMainMenu());
  const int before = beeps();
  s.type("6");  // no data set came of it: a Beep, and the main menu again
  ASSERT_TRUE(waitForBeeps(before + 1));
  ASSERT_TRUE(waitForMainMenu());
  EXPECT_EQ(s.columnOf(6, msg(73)), 0);
}

TEST_F(TransferTest, AnUnknownKindIsRefusedAndTheNoticeStaysUnderTheMenu) {
  ASSERT_TRUE(startSimulator({"--kind", "7"}));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  const int before = beeps();
  ASSERT_TRUE(wakeUp("1"));
  ASSERT_TRUE(waitForMainMenu());
  EXPECT_EQ(s.columnOf(1, msg(62)), 1);
  EXPECT_EQ(s.columnOf(2, msg(63)), 1);
  EXPECT_EQ(beeps(), before + 1);
}

TEST_F(TransferTest, TheServiceKeysShowTheRawBlock) {
  ASSERT_TRUE(startSimulator({"--file", sample("ONEBYTE.DAT")}));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  s.type("0");
  ASSERT_TRUE(s.settle(300ms));  // the second key is waited for after the first: typed ahead it is discarded
  ASSERT_TRUE(wakeUp("6"));
  ASSERT_TRUE(s.waitUntil("the raw block", [&] { return !blankRow(1); }));
  ASSERT_TRUE(waitForMessageAt(25, 5));
  // Ten values to a row, each right-aligned in eight columns; the kind first.
  const std::vector<std::string> block = {work.item(sample("ONEBYTE.DAT"), 6), work.item(sample("ONEBYTE.DAT"), 7)};
  EXPECT_EQ(s.text(1, 1, 8), std::string(8 - block[0].size(), ' ') + block[0]);
  EXPECT_EQ(s.text(1, 9, 8), std::string(8 - block[1].size(), ' ') + block[1]);
  EXPECT_FALSE(blankRow(4));  // values 31 to 34
  EXPECT_TRUE(blankRow(5));
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMainMenu());
}

}  // namespace
}  // namespace e2e

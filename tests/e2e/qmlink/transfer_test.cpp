// Reading the instrument through main menu item 1, its failures and the raw
// dump, with the real serial code and the simulator on a pseudo-terminal.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "harness/item_file.h"
#include "qmlink/instrument_test.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

using TransferTest = InstrumentTest;

constexpr int kTopRow = 5, kPromptRow = 10, kMiddleRow = 12;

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

// An instrument or a bridge that talks while the port is closed for the
// wake-up: what it said then is dropped at the reopening, and the block still
// starts with its kind.
TEST_F(TransferTest, TheServiceKeysShowTheRawBlock) {
  const std::vector<std::string> lines[] = {{}, {"--stray-bytes", "3"}};
  for (const auto& line : lines) {
    SCOPED_TRACE(line.empty() ? "a quiet line" : "stray bytes");
    std::vector<std::string> args = {"--file", sample("ONEBYTE.DAT")};
    args.insert(args.end(), line.begin(), line.end());
    ASSERT_TRUE(startSimulator(args));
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
    session.reset();
    simulator.reset();
  }
}

// A resize while the readings come is followed at once, not when they are all
// in, and the transfer keeps the line's pace.
TEST_F(TransferTest, TheScreenFollowsAResizeWhileTheReadingsCome) {
  // 234 bytes and their acknowledgements at 600 bits per second: about 8 s.
  ASSERT_TRUE(startSimulator({"--file", sample("ONEBYTE.DAT"), "--baud", "600"}));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(wakeUp("1"));
  ASSERT_TRUE(s.waitForText(msg(69)));
  s.resize(20, 60);
  ASSERT_TRUE(s.waitForTextOnRow(1, "Please make this window", 2s));
  EXPECT_EQ(reported("outcome"), "") << "the transfer had ended";
  s.resize(25, 80);
  ASSERT_TRUE(s.waitUntil("the transfer screen again", [&] { return s.columnOf(kPromptRow, msg(69)) > 0; }, 2s));
  EXPECT_EQ(reported("outcome"), "") << "the transfer had ended";
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 7));  // all readings received
  ASSERT_TRUE(s.waitUntil("the simulator's report", [&] { return !reported("outcome").empty(); }));
  EXPECT_EQ(reported("outcome"), "complete");
  EXPECT_LT(std::stod(reported("transfer_seconds")), 1.5 * std::stod(reported("wire_seconds")));
}

// The lock file that other serial programs respect claims the device from
// the first opening, through the two seconds the port is closed, until the
// next menu closes the channels.
TEST_F(TransferTest, TheDeviceStaysClaimedFromTheWakeUpToTheNextMenu) {
  const std::filesystem::path lockDirectory = std::filesystem::is_directory("/run/lock") ? "/run/lock" : "/var/lock";
  if (access(lockDirectory.c_str(), W_OK) != 0) GTEST_SKIP() << "no lock directory to write in";
  ASSERT_TRUE(startSimulator({"--file", sample("ONEBYTE.DAT")}));
  const std::string device = std::filesystem::canonical(work / "qm7sim.tty").string();  // /dev/pts/N
  const std::filesystem::path lockFile = lockDirectory / ("LCK..pts_" + device.substr(device.rfind('/') + 1));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  char owner[16];
  std::snprintf(owner, sizeof owner, "%10d\n", s.pid());
  ASSERT_TRUE(wakeUp("1"));
  ASSERT_TRUE(s.waitForText(msg(175)));  // the port is closed now
  EXPECT_EQ(readFile(lockFile), owner);
  readThroughToDataOutputMenu(2);
  EXPECT_FALSE(std::filesystem::exists(lockFile));
}

}  // namespace
}  // namespace e2e

// qmdata read against the simulator's ways of sending and failing: what it
// writes, the one line it says when it fails, and that a failure, a port
// another read holds and a stop signal leave no file behind.
#include <poll.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "harness/item_file.h"
#include "instrument_fixture.h"

namespace qmtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Where the expected data set comes from.
enum class Sent {
  Log,     // the bytes the simulator logged after the reopening
  Sample,  // the sample file it served
  Nothing  // the read fails
};

struct Mode {
  const char* name;
  std::vector<std::string> simulator;
  Sent sent;
  int width = 1;          // bytes per reading, for the logged bytes
  const char* says = "";  // the failure, after "COM2 = <link>: "
  long overRange = 0;     // one-byte readings of 255 among the logged bytes
};

void PrintTo(const Mode& m, std::ostream* os) { *os << m.name; }

std::vector<std::int16_t> ReadingsOf(const std::vector<std::uint8_t>& bytes, int width) {
  std::vector<std::int16_t> readings;
  for (size_t i = qm::kConfigBlockLength; i + static_cast<size_t>(width) <= bytes.size();
       i += static_cast<size_t>(width))
    readings.push_back(width == 2 ? static_cast<std::int16_t>(static_cast<std::uint16_t>(256 * bytes[i] + bytes[i + 1]))
                                  : static_cast<std::int16_t>(bytes[i]));
  return readings;
}

std::vector<std::int16_t> Announced(const qm::DataSet& d) {
  return {d.readings.begin(), d.readings.begin() + std::min<std::ptrdiff_t>(d.readingCount, std::ssize(d.readings))};
}

class SimulatorModes : public ReadTest, public ::testing::WithParamInterface<Mode> {};

TEST_P(SimulatorModes, WriteWhatWasSentOrFailWithOneLineAndNoFile) {
  const Mode& m = GetParam();
  std::vector<std::string> simulator = m.simulator;
  if (m.sent == Sent::Sample) simulator = {"--file", Sample(simulator.at(0).c_str())};
  startSimulator(simulator);
  const CommandRun r = qmdataRead({"--port", "COM2", "-o", out(), "--quiet"});

  if (m.sent == Sent::Nothing) {
    EXPECT_EQ(r.status.code, 1) << r.status.describe() << "\n" << r.err;
    const auto lines = r.qmdataLines();
    ASSERT_EQ(lines.size(), 1u) << r.err;
    EXPECT_EQ(lines[0], "qmdata: COM2 = " + link() + ": " + m.says);
    // Neither a data file nor a temporary one.
    EXPECT_EQ(NamesIn(out()), std::vector<std::string>{});
    return;
  }

  ASSERT_EQ(r.status.code, 0) << r.status.describe() << "\n" << r.err;
  EXPECT_EQ(r.qmdataLines(), std::vector<std::string>{}) << "--quiet";
  const auto names = NamesIn(out());
  ASSERT_EQ(names.size(), 1u);
  const qm::DataSet written = Parsed(fs::path(out()) / names[0]);
  if (m.sent == Sent::Sample) {
    const qm::DataSet served = Parsed(simulator[1]);
    EXPECT_EQ(written.configBlock, served.configBlock);
    EXPECT_EQ(Announced(written), Announced(served));
    EXPECT_EQ(written.idText3, served.idText3);  // kind 49: the instrument number
    return;
  }
  // The simulator has logged the whole exchange once it ends it.
  ASSERT_TRUE(waitForSimulatorEvent("exchange done: complete,", 5s)) << e2e::readFile(simLog());
  const auto sent = sentAfterReopening();
  ASSERT_GE(sent.size(), static_cast<size_t>(qm::kConfigBlockLength));
  EXPECT_TRUE(std::equal(sent.begin(), sent.begin() + qm::kConfigBlockLength, written.configBlock.begin()));
  const auto readings = ReadingsOf(sent, m.width);
  EXPECT_EQ(Announced(written), readings);
  EXPECT_EQ(written.readingCount, std::ssize(readings));
  if (m.width == 1) {
    EXPECT_EQ(std::count(readings.begin(), readings.end(), 255), m.overRange);
  }
}

const Mode kModes[] = {
    {"OneByteReadings", {"--count", "60"}, Sent::Log},
    {"TwoByteReadings", {"--width", "2", "--count", "40"}, Sent::Log, 2},
    {"SampleFileOfKind49", {"KIND49.DAT"}, Sent::Sample},
    {"OverRangeReadings", {"--count", "30", "--over-range-every", "4"}, Sent::Log, 1, "", 30 / 4},
    // qmlink drops what came while the port was closed; so must qmdata.
    {"StrayBytesWhileClosed", {"--count", "30", "--stray-bytes", "5"}, Sent::Log},
    {"NoWaitForAcknowledgements", {"--count", "200", "--no-ack-wait"}, Sent::Log},
    {"UnknownKind", {"--kind", "7"}, Sent::Nothing, 1, "the configuration block is of no known instrument"},
    {"NoReadingsAnnounced", {"--count", "0"}, Sent::Nothing, 1, "the configuration block announces no readings"},
    {"StopsInTheBlock", {"--stop-after", "20"}, Sent::Nothing, 1,
     "the instrument stopped after byte 20 of 34 of the configuration block"},
    {"StopsInTheReadings", {"--width", "2", "--count", "40", "--stop-after", "61"}, Sent::Nothing, 2,
     "the instrument stopped after byte 61 of 114"},
};

INSTANTIATE_TEST_SUITE_P(QmdataRead, SimulatorModes, ::testing::ValuesIn(kModes),
                         [](const auto& info) { return std::string(info.param.name); });

// A second read of a port that a first one holds is refused by its lock file
// before it touches the line, and the first read goes on to its file.
using QmdataReadLock = ReadTest;

TEST_F(QmdataReadLock, APortAnotherReadHoldsIsRefusedAndTheHolderCompletes) {
  startSimulator({"--count", "20"});
  const Streams firstStreams{"first.out", "first.err"};
  const auto first = startQmdataRead({"--port", "COM2", "-o", out(), "--wait", "3"}, firstStreams);
  const auto deadline = Clock::now() + 10s;
  while (!dir.exists("first.err") ||
         dir.read("first.err").find("Start the transfer on the instrument now") == std::string::npos) {
    ASSERT_TRUE(first->running()) << dir.read("first.err");
    ASSERT_LT(Clock::now(), deadline) << "no instruction from the first read";
    poll(nullptr, 0, 10);
  }
  if (const fs::path lock = LockFileOf(link()); !lock.empty()) {
    char owner[16];
    std::snprintf(owner, sizeof owner, "%10d\n", first->pid());
    EXPECT_EQ(e2e::readFile(lock), owner);
  }

  const CommandRun second = qmdataRead({"--port", "COM2", "-o", out(), "--quiet"});
  EXPECT_EQ(second.status.code, 1) << second.status.describe() << "\n" << second.err;
  const auto lines = second.qmdataLines();
  ASSERT_EQ(lines.size(), 1u) << second.err;
  EXPECT_EQ(lines[0].rfind("qmdata: COM2 = " + link() + ": ", 0), 0u) << lines[0];
  EXPECT_NE(lines[0].find("in use"), std::string::npos) << lines[0];
  EXPECT_EQ(second.err.find("Start the transfer"), std::string::npos) << "the second read woke the instrument";

  const CommandRun held = finish(*first, firstStreams);
  EXPECT_EQ(held.status.code, 0) << held.status.describe() << "\n" << held.err;
  const auto names = NamesIn(out());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(Parsed(fs::path(out()) / names[0]).readingCount, 20);
}

// The write calls qmdata has made so far (/proc/PID/io): each acknowledgement is one.
long WritesOf(int pid) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  for (std::string key; io >> key;) {
    long value = 0;
    io >> value;
    if (key == "syscw:") return value;
  }
  return -1;
}

class StopSignals : public ReadTest, public ::testing::WithParamInterface<int> {};

// A stop signal in the middle of the readings: the 128 + n of a shell, and
// nothing left behind — no data file, no temporary file, no lock file.
TEST_P(StopSignals, EndTheTransferWithNothingLeft) {
  const int sig = GetParam();
  // At 9600 baud 3000 readings take several seconds.
  startSimulator({"--baud", "9600", "--count", "3000"});
  const fs::path lock = LockFileOf(link());
  const auto run = startQmdataRead({"--port", "COM2", "-o", out()});
  ASSERT_TRUE(waitForSimulatorEvent("reopened", 10s)) << dir.read("stderr");
  // Bytes flow: 50 acknowledgements after the reopening, past the block.
  const long before = WritesOf(run->pid());
  const auto deadline = Clock::now() + 5s;
  while (WritesOf(run->pid()) < before + 50) {
    ASSERT_TRUE(run->running()) << dir.read("stderr");
    ASSERT_LT(Clock::now(), deadline) << "no bytes flow";
    poll(nullptr, 0, 5);
  }
  run->signal(sig);
  const auto status = run->wait(5s);
  ASSERT_TRUE(status) << "still running 5 s after " << strsignal(sig);
  EXPECT_EQ(status->code, 128 + sig) << status->describe() << "\n" << dir.read("stderr");
  EXPECT_EQ(NamesIn(out()), std::vector<std::string>{});
  if (!lock.empty() && fs::exists(lock)) {
    ADD_FAILURE() << lock << " left";
    fs::remove(lock);  // the ended run's: no other program holds this pseudo-terminal
  }
}

INSTANTIATE_TEST_SUITE_P(QmdataRead, StopSignals, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return std::string(info.param == SIGTERM ? "SIGTERM" : "SIGINT"); });

}  // namespace
}  // namespace qmtest

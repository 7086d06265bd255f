// qmdata read against an instrument the test plays itself on a
// pseudo-terminal, so that what it proves does not rest on the simulator: the
// wake-up, the pause with the port closed, the block and the readings each
// after the acknowledgement of the byte before.
#include <poll.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <thread>

#include "instrument_fixture.h"

namespace qmtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The configuration block of ONEBYTE.DAT (kind 81, one-byte readings) with
// five readings announced in bytes 32 and 33, and the sample's first five readings.
constexpr std::array<std::uint8_t, 34> kBlock = {81, 33, 16, 16, 82, 0,   5,   1, 0, 60, 100, 0, 0, 0,  0,   0, 0,
                                                 0,  0,  0,  0,  60, 180, 100, 0, 0, 46, 164, 0, 0, 46, 164, 0, 5};
constexpr std::array<std::uint8_t, 5> kReadings = {114, 122, 130, 137, 143};

// The instrument's side of the master: the program's openings and closings
// show as the hang-up of the master coming and going.
class PlayedInstrument {
 public:
  explicit PlayedInstrument(int master) : master_(master) {}

  // The whole exchange, each step within its own time; false with `failure` said.
  bool run() {
    const auto openedAt = awaitProgram(5s);
    if (!openedAt) return fail("the program never opened the port");
    int zeros = 0;
    while (zeros < 2) {
      const auto b = next(Clock::now() + 5s);
      if (!b) return fail("no wake-up bytes");
      zeros = *b == 0 ? zeros + 1 : 0;
    }
    wakeUpDelay = Clock::now() - *openedAt;
    // The program closes the port, and opens it again to start the transfer.
    if (next(Clock::now() + 5s)) return fail("a byte after the wake-up");
    if (!hungUp_) return fail("the port was not closed after the wake-up");
    const auto closedAt = Clock::now();
    const auto reopenedAt = awaitProgram(5s);
    if (!reopenedAt) return fail("the program never opened the port again");
    closedFor = *reopenedAt - closedAt;
    // The program drops what came before its reopening: a moment for that.
    poll(nullptr, 0, 50);
    std::vector<std::uint8_t> transfer(kBlock.begin(), kBlock.end());
    transfer.insert(transfer.end(), kReadings.begin(), kReadings.end());
    for (const std::uint8_t b : transfer) {
      if (::write(master_, &b, 1) != 1) return fail("cannot write to the master");
      const auto ack = next(Clock::now() + 2s);
      if (!ack) return fail("no acknowledgement of byte " + std::to_string(acks.size() + 1));
      acks.push_back(*ack);
    }
    return true;
  }

  std::vector<std::uint8_t> acks;
  Clock::duration wakeUpDelay{}, closedFor{};
  std::string failure;

 private:
  bool fail(std::string what) {
    failure = std::move(what);
    return false;
  }

  // Waits for the program to have the slave open; the moment it was seen.
  std::optional<Clock::time_point> awaitProgram(std::chrono::milliseconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      pollfd p{master_, 0, 0};
      poll(&p, 1, 0);
      if (!(p.revents & POLLHUP)) {
        hungUp_ = false;
        return Clock::now();
      }
      if (Clock::now() > deadline) return std::nullopt;
      // A hang-up shows at once on every look: the next one after a pause.
      poll(nullptr, 0, 10);
    }
  }

  // The next byte from the program; nothing at the deadline or when it closes the port.
  std::optional<std::uint8_t> next(Clock::time_point deadline) {
    for (;;) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd p{master_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
      if (p.revents & POLLIN) {
        std::uint8_t b = 0;
        if (::read(master_, &b, 1) == 1) return b;
      }
      if (p.revents & POLLHUP) {
        hungUp_ = true;
        return std::nullopt;
      }
    }
  }

  int master_;
  bool hungUp_ = false;
};

using QmdataReadOwnInstrument = ReadTest;

TEST_F(QmdataReadOwnInstrument, ReadsTheBlockAndReadingsSentAfterEachAcknowledgement) {
  e2e::Pty line(25, 80);
  line.makeRaw();
  line.closeSlave();  // the program's device from now on, by its path
  PlayedInstrument instrument(line.master());
  bool played = false;
  std::thread plays([&] { played = instrument.run(); });
  const CommandRun r = qmdataRead({"--port", line.slavePath(), "-o", out() + "/FIVE.DAT", "--quiet"});
  plays.join();

  ASSERT_TRUE(played) << instrument.failure << "\n" << r.err;
  EXPECT_EQ(r.status.code, 0) << r.status.describe() << "\n" << r.err;
  EXPECT_GE(instrument.wakeUpDelay, 200ms);
  EXPECT_GE(instrument.closedFor, 1950ms);
  EXPECT_EQ(instrument.acks, std::vector<std::uint8_t>(kBlock.size() + kReadings.size(), 0));
  ASSERT_TRUE(fs::exists(out() + "/FIVE.DAT")) << r.err;
  const qm::DataSet written = Parsed(out() + "/FIVE.DAT");
  EXPECT_TRUE(std::equal(kBlock.begin(), kBlock.end(), written.configBlock.begin()));
  ASSERT_EQ(written.readingCount, 5);
  EXPECT_TRUE(std::equal(kReadings.begin(), kReadings.end(), written.readings.begin()));
  EXPECT_EQ(NamesIn(out()), std::vector<std::string>{"FIVE.DAT"});
}

}  // namespace
}  // namespace qmtest

// The instrument simulator seen from the program's side of the line.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "harness/child_process.h"
#include "harness/item_file.h"
#include "harness/pty.h"
#include "harness/work_dir.h"
#include "program_side.h"

namespace qm7sim_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Splits at LF and drops one CR before it, so DOS files and terminal output come out alike. Empty
// lines stay, which keeps lines[i] equal to line i + 1 of the file.
std::vector<std::string> Lines(const std::string& content) {
  std::vector<std::string> lines;
  std::istringstream in(content);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// What the instrument sends for a data file: lines 6 to 39 are the block, then
// the readings it announces, two bytes each (high first) when byte 2 is 0x2_.
Bytes WireBytesOf(const fs::path& file) {
  const auto lines = Lines(e2e::readFile(file));
  Bytes bytes;
  for (int i = 5; i < 39; ++i) bytes.push_back(static_cast<std::uint8_t>(std::stoi(lines[i])));
  // High byte first: block bytes 1 and 44 would announce 256 + 44 = 300 readings.
  const int count = 256 * bytes[32] + bytes[33];
  const bool twoBytes = bytes[2] >> 4 == 2;
  for (int i = 0; i < count; ++i) {
    // The cast wraps a negative reading to 16 bits: -2 becomes 0xFFFE and goes out as 0xFF, 0xFE.
    const auto word = static_cast<std::uint16_t>(std::stoi(lines[static_cast<size_t>(39 + i)]));
    if (twoBytes) bytes.push_back(static_cast<std::uint8_t>(word >> 8));
    bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
  }
  return bytes;
}

fs::path Sample(const std::string& name) { return fs::path(QM7SIM_SAMPLES) / name; }

class Qm7simTest : public ::testing::Test {
 protected:
  // Starts the simulator on a link in the work directory, with its output on a
  // terminal of our own; waits for the line that says it is ready.
  ::testing::AssertionResult start(std::vector<std::string> args) {
    // These go ahead of the test's own options, so each started simulator writes the report that
    // report() reads.
    args.insert(args.begin(), {"--link", link(), "--settle", "0", "--report", reportPath()});
    launch(args);
    const auto deadline = Clock::now() + 5s;
    // The ready line may arrive in pieces, so the whole output collected so far is searched after
    // each read. A failed read ends the wait before the 5 s are over.
    while (output_.find("instrument on /dev/pts/") == std::string::npos) {
      if (Clock::now() > deadline || !terminal_->read(output_, 100ms))
        return ::testing::AssertionFailure() << "qm7sim did not get ready; it wrote: " << output_;
    }
    return ::testing::AssertionSuccess();
  }

  // Starts the simulator without waiting for it to be ready, which suits runs that end at once. A
  // second call replaces the terminal and the process of the first.
  void launch(const std::vector<std::string>& args) {
    terminal_ = std::make_unique<e2e::Pty>(25, 200);
    sim_ = std::make_unique<e2e::ChildProcess>(
        e2e::ProcessSpec{QM7SIM_PATH, args, dir.path(), e2e::baseEnvironment(dir.path()), terminal_->slave()});
    // The child has the slave now. While our own copy stayed open, the terminal would not show a
    // hang-up after the simulator's exit.
    terminal_->closeSlave();
  }

  // The exit code, and everything the simulator wrote to its terminal.
  int exitCode(std::chrono::milliseconds timeout = 5s) {
    // The wait comes first and the reading after it, to pick up what the simulator wrote just
    // before its exit. Without a status nothing more is read and the result is -100, which no test
    // expects.
    const auto status = sim_->wait(timeout);
    const auto deadline = Clock::now() + 2s;
    if (status)
      while (terminal_->read(output_, 100ms) && Clock::now() < deadline) {
      }
    return status ? status->code : -100;
  }

  void signal(int sig) { sim_->signal(sig); }

  // The simulator (with --once) has ended and reported its exchange so.
  void expectEnded(const char* outcome) {
    // Waiting for the exit first means the report is read after the simulator has finished with
    // it.
    EXPECT_EQ(exitCode(), 0) << output_;
    EXPECT_EQ(report().at("outcome"), outcome);
  }

  // Waits until the simulator has renamed a new report into place: it has
  // finished an exchange.
  bool waitForReport(std::chrono::milliseconds timeout) {
    // One fixed deadline for the whole wait: events for other files shorten the time left instead
    // of starting it again.
    const auto deadline = Clock::now() + timeout;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd p{reportWatch_, POLLIN, 0};
      // The check for no time left must come before poll, which takes a negative timeout as a wait
      // without end.
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) != 1) return false;
      // One read can return several events, and each is looked at in place as an inotify_event,
      // hence the alignment.
      alignas(inotify_event) char buffer[4096];
      const ssize_t n = read(reportWatch_, buffer, sizeof buffer);
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        // The name is padded with null bytes that e->len counts, so it is compared as a C string
        // and not by that length.
        if (e->len > 0 && std::string(e->name) == "report") return true;
        // Events vary in size: the next one starts after the fixed part and the padded name.
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
      }
    }
  }

  void SetUp() override {
    // The watch is set before a test can start the simulator, and events queue up until
    // waitForReport reads them, so a report that comes early is not missed. IN_MOVED_TO reacts to
    // a finished rename and not to writes into a temporary file.
    reportWatch_ = inotify_init1(IN_CLOEXEC);
    inotify_add_watch(reportWatch_, dir.path().c_str(), IN_MOVED_TO);
  }
  void TearDown() override { close(reportWatch_); }

  // Reads the file afresh at each call. A line is split at its first '=', and a line without one
  // is passed over.
  std::map<std::string, std::string> report() const {
    std::map<std::string, std::string> values;
    for (const auto& line : Lines(e2e::readFile(reportPath()))) {
      const auto eq = line.find('=');
      if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
  }

  std::string link() const { return (dir / "link").string(); }
  std::string reportPath() const { return (dir / "report").string(); }

  // Must stay ahead of program, whose initializer calls link() and so needs the directory's path.
  // Members are destroyed in reverse order, so the process and its terminal go before the
  // directory.
  e2e::WorkDir dir{false};
  ProgramSide program{link()};
  // Collects across reads; a test that launches more than once has to clear it in between.
  std::string output_;

 private:
  std::unique_ptr<e2e::Pty> terminal_;
  std::unique_ptr<e2e::ChildProcess> sim_;
  int reportWatch_ = -1;
};

// The first reading is written out by hand to check WireBytesOf itself, since the same function
// supplies the bytes expected from the simulator.
struct SampleCase {
  const char* file;
  bool invert;
  Bytes firstReading;  // the bytes of reading 0, as the file gives them
};

class SampleFileTest : public Qm7simTest, public ::testing::WithParamInterface<SampleCase> {};

TEST_P(SampleFileTest, ComesOutExactly) {
  const SampleCase& c = GetParam();
  std::vector<std::string> args{"--file", Sample(c.file).string(), "--once"};
  if (c.invert) args.push_back("--invert");
  ASSERT_TRUE(start(args));
  Bytes expected = WireBytesOf(Sample(c.file));
  // The readings start at offset 34, right after the block. This compares the bytes before any
  // inversion.
  ASSERT_EQ(Bytes(expected.begin() + 34, expected.begin() + 34 + static_cast<long>(c.firstReading.size())),
            c.firstReading);
  if (c.invert)
    for (auto& b : expected) b = static_cast<std::uint8_t>(255 - b);

  program.wakeUp();
  // Each byte is acknowledged as it is taken, which is why the report must show as many
  // acknowledgements as bytes.
  EXPECT_EQ(program.receive(expected.size(), 10s), expected);
  EXPECT_TRUE(program.silentFor(100ms));
  expectEnded("complete");
  const auto figures = report();
  EXPECT_EQ(figures.at("bytes_sent"), std::to_string(expected.size()));
  EXPECT_EQ(figures.at("acks_received"), std::to_string(expected.size()));
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleFileTest,
                         ::testing::Values(SampleCase{"ONEBYTE.DAT", false, {114}},
                                           SampleCase{"TWOBYTE.DAT", false, {0xFF, 0xFE}},  // -2
                                           SampleCase{"TWOBYTE.DAT", true, {0xFF, 0xFE}},
                                           SampleCase{"KIND49.DAT", false, {76}},
                                           SampleCase{"OVRANGE.DAT", false, {152}}),
                         [](const auto& info) {
                           // A test name may hold just letters, digits and underscores, so the
                           // extension goes. TWOBYTE.DAT appears twice, and the suffix keeps its
                           // two names apart.
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           return info.param.invert ? name + "_inverted" : name;
                         });

TEST_F(Qm7simTest, GeneratedReadingsCarryTheBlockAndTheOverRangeMarks) {
  ASSERT_TRUE(start({"--kind", "144", "--width", "2", "--count", "4", "--over-range-every", "2", "--once"}));
  program.wakeUp();
  const Bytes got = program.receive(34 + 8, 5s);
  ASSERT_EQ(got.size(), 42u);
  EXPECT_EQ(got[0], 144);
  EXPECT_EQ(got[1] & 0x0F, 0) << "byte 1 must mark over-range readings";
  EXPECT_EQ(got[2] >> 4, 2) << "two-byte readings";
  EXPECT_EQ(256 * got[32] + got[33], 4);
  // High byte first: reading 1 is in bytes 36 and 37, and 4 and 1 there give 1025.
  const auto reading = [&](int i) { return 256 * got[static_cast<size_t>(34 + 2 * i)] + got[static_cast<size_t>(35 + 2 * i)]; };
  // With a mark at every second reading, indexes 1 and 3 carry 1025, one above the 1024 that the
  // other two may reach.
  EXPECT_EQ(reading(1), 1025);
  EXPECT_EQ(reading(3), 1025);
  EXPECT_LE(reading(0), 1024);
  EXPECT_LE(reading(2), 1024);
}

TEST_F(Qm7simTest, StopAfterSendsOnlyThatManyBytes) {
  ASSERT_TRUE(start({"--count", "20", "--stop-after", "10", "--once"}));
  program.wakeUp();
  // Asks for one byte more than the limit, so the call has to run into its timeout and shows that
  // byte 11 does not come.
  EXPECT_EQ(program.receive(11, 500ms).size(), 10u);
  program.close();
  expectEnded("stopped");
  EXPECT_EQ(report().at("bytes_sent"), "10");
}

// The stray bytes wait in the closed pseudo-terminal, ahead of the block.
TEST_F(Qm7simTest, StrayBytesComeWhileTheProgramHasThePortClosed) {
  ASSERT_TRUE(start({"--count", "2", "--stray-bytes", "3", "--once"}));
  program.wakeUp(500ms);  // time for the stray bytes, even on a busy machine
  // Not acknowledged: an acknowledgement would count for the block's bytes.
  EXPECT_EQ(program.receive(3, 2s, false), Bytes(3, 0xEE));
  // The stray bytes have been taken, so this starts at block byte 0: 34 block bytes and two
  // one-byte readings.
  const Bytes block = program.receive(34 + 2, 2s);
  ASSERT_EQ(block.size(), 36u);
  EXPECT_EQ(block[0], 81) << "the block follows";
}

TEST_F(Qm7simTest, NoAckWaitSendsEverythingWithoutWaiting) {
  ASSERT_TRUE(start({"--count", "50", "--no-ack-wait", "--once"}));
  program.wakeUp();
  // 34 block bytes and 50 readings. None is acknowledged, so a simulator that waited would not get
  // this far.
  EXPECT_EQ(program.receive(84, 2s, false).size(), 84u);
  // Late acknowledgements still count: the report must show all 84.
  for (int i = 0; i < 84; ++i) program.send(0);
  expectEnded("complete");
  EXPECT_EQ(report().at("acks_received"), "84");
}

TEST_F(Qm7simTest, LiveWithoutBlockWaitsForTheReadyByte) {
  ASSERT_TRUE(start({"--no-block", "--live-interval", "20", "--once"}));
  program.wakeUp();
  EXPECT_TRUE(program.silentFor(200ms));
  program.send(0);
  EXPECT_EQ(program.receive(3, 1s).size(), 3u);
  // Closing the line is how a live exchange ends here, and it is reported as complete, not as
  // hung-up.
  program.close();
  expectEnded("complete");
}

TEST_F(Qm7simTest, LiveLowByteFollowsTheAcknowledgementOfTheHighByte) {
  ASSERT_TRUE(start({"--live", "--width", "2", "--live-interval", "20", "--once"}));
  program.wakeUp();
  ASSERT_EQ(program.receive(34, 2s).size(), 34u);
  // The high byte is left unacknowledged. The silence that follows lasts ten live intervals of 20
  // ms, so the low byte is held back by the missing answer and not by the timing.
  ASSERT_EQ(program.receive(1, 1s, false).size(), 1u);
  EXPECT_TRUE(program.silentFor(200ms));
  program.send(0);
  EXPECT_EQ(program.receive(1, 1s).size(), 1u);
}

TEST_F(Qm7simTest, AnExchangeTheProgramLeavesStartsAfreshAtTheNextWakeUp) {
  // Without --once the simulator stays for a second exchange.
  ASSERT_TRUE(start({"--file", Sample("ONEBYTE.DAT").string()}));
  const Bytes expected = WireBytesOf(Sample("ONEBYTE.DAT"));
  program.wakeUp();
  ASSERT_EQ(program.receive(10, 2s).size(), 10u);
  program.close();  // the simulator has already sent byte 11, which nobody takes
  // The new wake-up must wait until the simulator has noticed the hang-up and closed the first
  // exchange; the report is the sign of that.
  ASSERT_TRUE(waitForReport(2s));
  EXPECT_EQ(report().at("outcome"), "hung-up");
  program.wakeUp();
  EXPECT_EQ(program.receive(expected.size(), 10s), expected);
}

TEST_F(Qm7simTest, LineTimingTakesTenBitTimesPerByteEachWay) {
  ASSERT_TRUE(start({"--baud", "2400", "--count", "10", "--once"}));
  // 34 block bytes and 10 readings make 44 bytes, each with an acknowledgement: 880 bit times at
  // 2400 baud, about 0.367 s.
  const double wire = 2 * 44 * 10 / 2400.0;
  program.wakeUp();
  const auto begin = Clock::now();
  ASSERT_EQ(program.receive(44, 5s).size(), 44u);
  const double elapsed = std::chrono::duration<double>(Clock::now() - begin).count();
  // The clock starts after wakeUp returns, when the simulator may already be sending, so 5 % is
  // allowed here. The simulator's own figures below get no such allowance.
  EXPECT_GE(elapsed, wire * 0.95);
  expectEnded("complete");
  EXPECT_NEAR(std::stod(report().at("wire_seconds")), wire, 1e-6);
  EXPECT_GE(std::stod(report().at("transfer_seconds")), wire);
  EXPECT_LT(std::stod(report().at("transfer_seconds")), wire * 1.5);
}

// A timed exchange (--report) logs its events but not its bytes, except an
// acknowledgement that is not 0x00; the wake-up before it is logged in full.
TEST_F(Qm7simTest, ATimedExchangeLogsNoBytes) {
  const std::string log = (dir / "log").string();
  ASSERT_TRUE(start({"--count", "10", "--once", "--log", log}));
  program.wakeUp();
  ASSERT_EQ(program.receive(40, 2s).size(), 40u);
  ASSERT_EQ(program.receive(1, 1s, false).size(), 1u);
  // Byte 41 of 44 gets a wrong acknowledgement. The last three must still come and the exchange
  // must end as complete.
  program.send(0x55);
  ASSERT_EQ(program.receive(3, 1s).size(), 3u);
  expectEnded("complete");
  const auto logged = Lines(e2e::readFile(log));
  // The event must follow the first space of the line, right after the time, so the same word
  // later in a line does not count.
  const auto count = [&](const std::string& event) {  // lines "SECONDS event..."
    return std::count_if(logged.begin(), logged.end(),
                         [&](const std::string& line) { return line.find(" " + event) == line.find(' '); });
  };
  EXPECT_EQ(count("received 0x00"), 2) << "the wake-up";
  EXPECT_EQ(count("received 0x55"), 1);
  EXPECT_EQ(count("sent"), 0);
  EXPECT_EQ(count("reopened"), 1);
  EXPECT_EQ(count("exchange done: complete"), 1);
}

TEST_F(Qm7simTest, StopSignalRemovesTheLink) {
  ASSERT_TRUE(start({}));
  // is_symlink looks at the link itself, so a link left behind would be found below even with its
  // terminal gone.
  EXPECT_TRUE(fs::is_symlink(link()));
  signal(SIGTERM);
  EXPECT_EQ(exitCode(), 0) << output_;
  EXPECT_FALSE(fs::is_symlink(link()));
}

// Help and the version: status 0 and the first line, before any line is opened.
TEST_F(Qm7simTest, HelpAndVersionAnswerAndExit) {
  const struct {
    const char* argument;
    std::string firstLine;
  } cases[] = {
      {"-h", "Usage: qm7sim [options]"},
      {"--help", "Usage: qm7sim [options]"},
      {"--version", std::string("qm7sim ") + QM7SIM_VERSION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    // The first line is checked, so the output of the run before must not stand ahead of it.
    output_.clear();
    // Not start(), which would wait for a ready line that these runs do not give.
    launch({c.argument});
    EXPECT_EQ(exitCode(), 0) << output_;
    EXPECT_EQ(Lines(output_).at(0), c.firstLine) << output_;
  }
}

// A small good data file (3 one-byte readings), one line of it damaged.
struct RefusalCase {
  std::vector<std::string> args;
  int line;                 // 1-based line of DAMAGED.DAT to change, 0: none
  const char* replacement;  // nullptr: the line is left out
  const char* message;
};

std::string DamagedFile(const RefusalCase& c) {
  std::vector<std::string> lines{"\"01-02-1996\"", "\"10:00:00\"", "\"A\"", "\"B\"", "\"C\""};
  for (int i = 0; i < 34; ++i) lines.push_back(i == 0 ? "81" : i == 2 ? "16" : i == 33 ? "3" : "0");
  for (const char* r : {"10", "20", "30"}) lines.push_back(r);
  if (c.line > 0) {
    if (c.replacement)
      lines[static_cast<size_t>(c.line - 1)] = c.replacement;
    else
      lines.erase(lines.begin() + c.line - 1);
  }
  std::string content;
  for (const auto& l : lines) content += l + "\r\n";
  return content;
}

class RefusalTest : public Qm7simTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, ExitsWithStatus2AndSaysWhy) {
  const RefusalCase& c = GetParam();
  // Written for each case, also for those whose arguments do not name it.
  dir.write("DAMAGED.DAT", DamagedFile(c));
  launch(c.args);
  // exitCode also collects the output, so it has to come before the search for the message.
  EXPECT_EQ(exitCode(), 2);
  EXPECT_NE(output_.find(c.message), std::string::npos) << output_;
}

const std::vector<std::string> kDamaged{"--file", "DAMAGED.DAT"};

INSTANTIATE_TEST_SUITE_P(
    BadInput, RefusalTest,
    ::testing::Values(
        RefusalCase{kDamaged, 42, nullptr, "DAMAGED.DAT: the block announces 3 readings, the file holds 2"},
        RefusalCase{kDamaged, 9, "300", "DAMAGED.DAT line 9: block byte 3 must be a whole number 0 to 255"},
        RefusalCase{kDamaged, 2, "10:00:00", "DAMAGED.DAT line 2: a text in double quotes expected"},
        RefusalCase{kDamaged, 40, "12x", "DAMAGED.DAT line 40: reading 1 must be a whole number"},
        RefusalCase{{"--file", "NOSUCH.DAT"}, 0, nullptr, "NOSUCH.DAT: cannot open"},
        RefusalCase{{"--width", "3"}, 0, nullptr, "--width takes a whole number 1 to 2"},
        RefusalCase{{"--frobnicate"}, 0, nullptr, "unknown option --frobnicate"}));

}  // namespace
}  // namespace qm7sim_test

// How qmdata read talks while it works: the progress line on a terminal, the
// lines at the start and end elsewhere, --quiet, the data file on standard
// output with -o -, a --wait a stop signal cuts short, the port's name in a
// failure, and usage errors. Nothing goes to standard output unless -o - asks.
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "config/progress_line.h"
#include "data/data_file.h"
#include "harness/cp437.h"
#include "harness/item_file.h"
#include "instrument_fixture.h"

namespace qmtest {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

const std::string kInstruction = "Start the transfer on the instrument now";
constexpr const char* kRedrawEnd = "\x1b[K";

class ReadManners : public ReadTest {
 protected:
  std::string com2() const { return "COM2 = " + link(); }
};

// Each drawing of the line: when it arrived and its text.
struct Drawing {
  Clock::time_point at;
  std::string text;
};

// The drawings in what a terminal got, chunk by chunk: "\r", the line, clear to the end.
void TakeDrawings(const std::string& chunk, Clock::time_point at, std::string& pending, std::vector<Drawing>& into) {
  pending += chunk;
  for (size_t end; (end = pending.find(kRedrawEnd)) != std::string::npos;) {
    const size_t from = pending.rfind('\r', end);
    into.push_back({at, from == std::string::npos ? "" : pending.substr(from + 1, end - from - 1)});
    pending.erase(0, end + 3);
  }
}

TEST_F(ReadManners, OnATerminalTheLineIsRedrawnAtMostFourTimesASecondAndEndsWithTheFullCount) {
  // 1500 readings at 9600 baud take about three seconds.
  startSimulator({"--count", "1500", "--baud", "9600"});
  e2e::Pty terminal(25, 200);
  const auto qmdata = startQmdataRead({"--port", "COM2", "-o", "-"}, {}, &terminal);
  terminal.closeSlave();
  std::string seen, pending;
  std::vector<Drawing> drawings;
  for (std::string chunk; terminal.read(chunk, 100ms); chunk.clear()) {
    seen += chunk;
    TakeDrawings(chunk, Clock::now(), pending, drawings);
  }
  CommandRun r = finish(*qmdata);
  r.err = seen;
  ASSERT_EQ(r.status.code, 0) << r.status.describe() << "\n" << r.err;

  ASSERT_GE(drawings.size(), 2u) << r.err;
  EXPECT_EQ(drawings.front().text, e2e::cp437ToUtf8(qm::ProgressLineText(0, 1500, 0ms)));
  EXPECT_EQ(drawings.back().text, e2e::cp437ToUtf8(qm::ProgressLineText(1500, 1500, 1ms)));
  const double seconds = std::chrono::duration<double>(drawings.back().at - drawings.front().at).count();
  EXPECT_GT(seconds, 2.0) << "too short a transfer to see the pace";
  // Four a second, the first and the full count beside them; and redrawn
  // while the readings come, not only at the ends.
  EXPECT_LE(static_cast<double>(drawings.size()), 4 * seconds + 3) << r.err;
  EXPECT_GE(static_cast<double>(drawings.size()), 2 * seconds) << r.err;

  // The terminal's lines end in CR LF: the lines around the progress line stand on their own.
  EXPECT_EQ(r.err.rfind("qmdata: reading from " + com2() + "\r\n" + kInstruction + "\r\n\r", 0), 0u) << r.err;
  EXPECT_TRUE(r.err.ends_with(std::string(kRedrawEnd) + "\r\nqmdata: 1500 readings from " + com2() +
                              " written to standard output\r\n"))
      << r.err;
  // Standard output is the data file of what was sent, and no file is placed.
  qm::DataSet written;
  qm::ParseDataFile(r.out, written, "standard output");
  const std::vector<std::uint8_t> sent = sentAfterReopening();
  ASSERT_EQ(sent.size(), qm::kConfigBlockLength + 1500u);
  ASSERT_EQ(written.readingCount, 1500);
  EXPECT_TRUE(std::equal(written.configBlock.begin(), written.configBlock.end(), sent.begin()));
  for (size_t i = 0; i < 1500; ++i) ASSERT_EQ(written.readings[i], sent[qm::kConfigBlockLength + i]) << i;
  EXPECT_TRUE(NamesIn(out()).empty());
}

// Elsewhere a line at the start and one at the end, or nothing with --quiet;
// standard output stays empty either way.
TEST_F(ReadManners, OffATerminalTheStartAndEndLinesOrNothingWhenQuiet) {
  const qm::DataSet sent = Parsed(Sample("TWOBYTE.DAT"));
  struct Case {
    bool quiet;
    std::string err;  // with @ for the port's names and # for the file
  };
  const Case cases[] = {
      {false, "qmdata: reading from @\n" + kInstruction + "\nqmdata: " + std::to_string(sent.readingCount) +
                  " readings from @ written to #\n"},
      {true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.quiet ? "--quiet" : "without --quiet");
    startSimulator({"--file", Sample("TWOBYTE.DAT")});
    const std::string file = out() + (c.quiet ? "/QUIET.DAT" : "/SAID.DAT");
    std::vector<std::string> args = {"--port", "COM2", "-o", file};
    if (c.quiet) args.push_back("--quiet");
    const CommandRun r = qmdataRead(args);
    EXPECT_EQ(r.status.code, 0) << r.err;
    std::string expected = c.err;
    for (size_t at; (at = expected.find('@')) != std::string::npos;) expected.replace(at, 1, com2());
    for (size_t at; (at = expected.find('#')) != std::string::npos;) expected.replace(at, 1, file);
    EXPECT_EQ(r.err, expected);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Parsed(file).readings, sent.readings);
  }
}

TEST_F(ReadManners, ASignalDuringTheWaitEndsTheReadAtOnceWithNoFile) {
  startSimulator({"--count", "10"});
  const auto qmdata = startQmdataRead({"--port", "COM2", "-o", out(), "--wait", "60"});
  const auto deadline = Clock::now() + 10s;
  while (!(dir.exists("stderr") && dir.read("stderr").find(kInstruction) != std::string::npos)) {
    ASSERT_LT(Clock::now(), deadline) << "no instruction";
    ASSERT_TRUE(qmdata->running()) << dir.read("stderr");
    poll(nullptr, 0, 10);
  }
  const auto signalled = Clock::now();
  qmdata->signal(SIGTERM);
  const CommandRun r = finish(*qmdata);
  EXPECT_LT(Clock::now() - signalled, 2s);
  EXPECT_EQ(r.status.code, 128 + SIGTERM) << r.status.describe();
  EXPECT_TRUE(r.err.ends_with(kInstruction + "\nqmdata: " + com2() + ": stopped by a signal\n")) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_TRUE(NamesIn(out()).empty());
}

// A COM port is named with the device QMLINK.CFG gives it, a device path by
// itself; --quiet keeps the failure's line.
TEST_F(ReadManners, AFailureNamesThePortAsTheUserGaveIt) {
  const std::string missing = "/dev/qmdata-test-no-such-tty";
  dir.setDeviceMapLine("COM3", missing);
  struct Case {
    std::string port, says;
  };
  const Case cases[] = {
      {missing, missing + ": no such device"},
      {"COM3", "COM3 = " + missing + ": no such device"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.port);
    const CommandRun r = qmdataRead({"--port", c.port, "-o", out(), "--quiet"});
    EXPECT_EQ(r.status.code, 1);
    EXPECT_EQ(r.err, "qmdata: " + c.says + "\n");
    EXPECT_EQ(r.out, "");
  }
}

TEST_F(ReadManners, AUsageErrorIsStatusTwoWithALineNamedByTheProgram) {
  struct Case {
    std::vector<std::string> args;
    std::string line;
  };
  const Case cases[] = {
      {{"-o", "x.DAT"}, "qmdata: --port is required"},
      {{"--port", "COM2", "-o", "x.DAT", "--wait", "-1"}, "qmdata: --wait: not seconds from 0 to 1000000000: -1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const CommandRun r = qmdataRead(c.args);
    EXPECT_EQ(r.status.code, 2);
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.line);
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
}  // namespace qmtest

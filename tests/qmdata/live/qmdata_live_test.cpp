// qmdata live against the instrument simulator on a pseudo-terminal: a line
// for each reading the simulator sent, in the data set's unit and decimals,
// the ends the live display knows, and a port given back on every end.
#include <poll.h>
#include <signal.h>

#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "instrument_fixture.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using qmtest::CommandRun;
using qmtest::LinesOf;
using qmtest::Sample;
namespace fs = std::filesystem;

// A zone of its own, 5 h 45 min ahead of UTC, so that the offset written is known.
const e2e::Environment kZone = {{"TZ", "QMT-05:45"}};
// 20700 seconds. A POSIX TZ value states what is added to local time to reach UTC, so the minus in
// QMT-05:45 puts the zone ahead of UTC, and the offset is subtracted to get back.
constexpr std::int64_t kZoneOffset = (5 * 60 + 45) * 60;

// The time of a line: ISO 8601 local time with the zone's offset, and within
// a minute of now.
::testing::AssertionResult IsNowInZone(const std::string& time) {
  // The offset is part of the pattern, so a time written in another zone fails here and not in the
  // comparison with the clock.
  static const std::regex form(R"((\d{4})-(\d\d)-(\d\d)T(\d\d):(\d\d):(\d\d)\+05:45)");
  std::smatch m;
  if (!std::regex_match(time, m, form)) return ::testing::AssertionFailure() << "not a local time: " << time;
  std::tm t{};
  // std::tm counts years from 1900 and months from 0: 2027-01 is stored as 127 and 0.
  t.tm_year = std::stoi(m[1]) - 1900;
  t.tm_mon = std::stoi(m[2]) - 1;
  t.tm_mday = std::stoi(m[3]);
  t.tm_hour = std::stoi(m[4]);
  t.tm_min = std::stoi(m[5]);
  t.tm_sec = std::stoi(m[6]);
  // timegm takes the fields as UTC whatever zone the test itself runs in. 05:45:00 on the zone's
  // clock thus becomes 00:00:00 UTC once the offset is taken off.
  const std::int64_t utc = static_cast<std::int64_t>(timegm(&t)) - kZoneOffset;
  const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                               std::chrono::system_clock::now().time_since_epoch()).count();
  // Both sides are whole seconds. A time even one second ahead fails; one up to 60 seconds old
  // passes, which leaves room for the run to end before its lines are checked.
  if (utc > now || utc < now - 60) return ::testing::AssertionFailure() << time << " is not now";
  return ::testing::AssertionSuccess();
}

class QmdataLive : public qmtest::InstrumentTest {
 protected:
  // The subcommand has to stay first, because startQmdata puts --setup right after it: the run
  // gets live --setup dir --port COM2 and then the case's own arguments.
  std::vector<std::string> live(std::vector<std::string> args) const {
    args.insert(args.begin(), {"live", "--port", "COM2"});
    return args;
  }
  // Until the shell has created the file, the output counts as no lines, so this can be asked
  // right after the start.
  std::vector<std::string> outLines() const { return LinesOf(dir.exists("stdout") ? dir.read("stdout") : ""); }
  // Waits until standard output holds `count` lines.
  ::testing::AssertionResult waitForLines(std::size_t count, std::chrono::milliseconds limit) const {
    const auto deadline = Clock::now() + limit;
    // The CSV header counts as a line: to see two readings, wait for 3.
    while (outLines().size() < count) {
      if (Clock::now() > deadline) return ::testing::AssertionFailure() << "no " << count << " lines of output";
      poll(nullptr, 0, 10);
    }
    return ::testing::AssertionSuccess();
  }
  // No lock file claims the link's device any more.
  void expectPortGivenBack(const fs::path& lock) const {
    // The path is empty when the lock directory cannot be written to; no lock can be expected
    // there, so nothing is checked.
    if (!lock.empty()) {
      EXPECT_FALSE(fs::exists(lock)) << lock;
    }
  }
};

// One run of the simulator and qmdata with the readings it must print. The number of values has to
// match the --count in args, since the test compares the two lengths.
struct LinesCase {
  const char* name;
  std::vector<std::string> simulator;
  std::vector<std::string> args;
  // Tells the test how to take the lines apart; it does not add --json, which args must hold as
  // well.
  bool json;
  // The values of the readings in turn, empty for none; and the unit.
  std::vector<std::string> values;
  std::string unit;
};

// The parentheses choose the constructor that makes n copies; Repeated(22, "") stands for 22
// readings without a value.
std::vector<std::string> Repeated(std::size_t n, const std::string& v) { return std::vector<std::string>(n, v); }

std::vector<std::string> Joined(std::vector<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// OVRANGE.DAT: readings 9 to 29 are over range (255), reading 30 follows them.
const std::vector<std::string> kOverRangeStart = {"38.00", "42.25", "46.00", "49.75", "53.00",
                                                  "56.00", "58.50", "60.50", "62.00"};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const LinesCase& c, std::ostream* os) { *os << c.name; }

class LiveLines : public QmdataLive, public ::testing::WithParamInterface<LinesCase> {};

TEST_P(LiveLines, EachReadingIsALineInTheDataSetsUnitAndDecimals) {
  const LinesCase& c = GetParam();
  // The case's options come after the common ones.
  std::vector<std::string> simulator = {"--live", "--live-interval", "60"};
  simulator.insert(simulator.end(), c.simulator.begin(), c.simulator.end());
  startSimulator(simulator);
  const CommandRun r = qmdata(live(c.args), kZone);
  ASSERT_EQ(r.status.code, 0) << r.status.describe() << "\n" << r.err;
  // The prompt goes to standard error as well, but without the "qmdata: " prefix, so a good run
  // has the prompt and none of the prefixed lines.
  EXPECT_TRUE(r.qmdataLines().empty()) << r.err;
  EXPECT_NE(r.err.find("Start the transfer on the instrument now"), std::string::npos) << r.err;

  std::vector<std::string> lines = LinesOf(r.out);
  if (!c.json) {
    // Looked for in the raw output, because LinesOf has already taken the CRs off.
    EXPECT_NE(r.out.find("\r\n"), std::string::npos) << "RFC 4180 line ends";
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "time,value,unit");
    // With the header gone, line i belongs to value i, as it does in JSON, which has no header.
    lines.erase(lines.begin());
  }
  // Fatal, because the loop uses the index of a line to reach into the values.
  ASSERT_EQ(lines.size(), c.values.size()) << r.out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const std::string& value = c.values[i];
    if (c.json) {
      // {"time":"...","value":...,"unit":"..."}
      const std::string head = "{\"time\":\"";
      ASSERT_EQ(line.rfind(head, 0), 0u) << line;
      // The search starts behind the 9 characters of the head, so it finds the quote that closes
      // the time and not the one that opens it.
      const auto timeEnd = line.find('"', head.size());
      ASSERT_NE(timeEnd, std::string::npos) << line;
      EXPECT_TRUE(IsNowInZone(line.substr(head.size(), timeEnd - head.size())));
      // The rest of the line is compared whole, so an extra field or a changed order fails too. A
      // reading without a value is null here, where CSV leaves the field empty.
      EXPECT_EQ(line.substr(timeEnd), "\",\"value\":" + (value.empty() ? "null" : value) + ",\"unit\":\"" + c.unit + "\"}")
          << "reading " << i;
    } else {
      // The time holds no comma, so the first one ends it. An over-range reading leaves ",,%LEL"
      // as the rest.
      const auto comma = line.find(',');
      ASSERT_NE(comma, std::string::npos) << line;
      EXPECT_TRUE(IsNowInZone(line.substr(0, comma)));
      EXPECT_EQ(line.substr(comma), "," + value + "," + c.unit) << "reading " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Readings, LiveLines,
    ::testing::Values(
        LinesCase{"OneByte", {"--file", Sample("ONEBYTE.DAT")}, {"--count", "5"}, false,
                  {"57.00", "61.00", "65.00", "68.50", "71.50"}, "%"},
        // The first readings of this sample are below zero.
        LinesCase{"TwoByte", {"--file", Sample("TWOBYTE.DAT")}, {"--count", "5"}, false,
                  {"-2.0", "-5.0", "-1.0", "0.0", "-3.0"}, "PPM"},
        LinesCase{"TwoByteJson", {"--file", Sample("TWOBYTE.DAT")},
                  {"--count", "3", "--json"}, true, {"-2.0", "-5.0", "-1.0"}, "PPM"},
        // As qmdata csv leaves them: the over-range readings and the one after them without a value.
        LinesCase{"OverRange", {"--file", Sample("OVRANGE.DAT")}, {"--count", "32"}, false,
                  Joined({kOverRangeStart, Repeated(22, ""), {"58.75"}}), "%LEL"},
        LinesCase{"OverRangeJson", {"--file", Sample("OVRANGE.DAT")},
                  {"--count", "11", "--json"}, true, Joined({kOverRangeStart, {"", ""}}), "%LEL"},
        // No block: the typed full scale of one-byte readings, no unit.
        LinesCase{"NoBlockFullScale", {"--no-block", "--file", Sample("ONEBYTE.DAT")},
                  {"--count", "4", "--full-scale", "200"}, false, {"114.00", "122.00", "130.00", "137.00"}, ""},
        LinesCase{"BlockBeforeFullScale", {"--file", Sample("ONEBYTE.DAT")},
                  {"--count", "2", "--full-scale", "200"}, false, {"57.00", "61.00"}, "%"}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailureCase {
  const char* name;
  std::vector<std::string> simulator;  // none: no simulator, the port a missing device
  std::string line;                    // after "qmdata: " and the port's names
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class LiveFailures : public QmdataLive, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LiveFailures, AreStatusOneWithALineNamingThePortAndNoReadings) {
  const FailureCase& c = GetParam();
  std::string port = "COM2";
  std::string names = "COM2 = " + link();
  if (c.simulator.empty()) {
    // A port given by its path has no mapping to show, so the message names it once, without the
    // "COM2 = " part.
    port = names = (dir / "nothing").string();
  } else {
    startSimulator(c.simulator);
  }
  // Worked out while the simulator's link stands, since LockFileOf has to resolve it; the missing
  // device has nothing to resolve.
  const fs::path lock = c.simulator.empty() ? fs::path() : qmtest::LockFileOf(link());
  const CommandRun r = qmdata({"live", "--port", port});
  EXPECT_EQ(r.status.code, 1) << r.status.describe() << "\n" << r.err;
  // Not even the CSV header may be written when the readings never begin.
  EXPECT_EQ(r.out, "");
  // Compared as a whole list, so a second message fails as well as a wrong one.
  EXPECT_EQ(r.qmdataLines(), std::vector<std::string>{"qmdata: " + names + ": " + c.line}) << r.err;
  expectPortGivenBack(lock);
}

// BlockCutShort stops the simulator inside the 34 bytes of the block, so the message can name the
// exact byte.
INSTANTIATE_TEST_SUITE_P(
    Ends, LiveFailures,
    ::testing::Values(
        FailureCase{"NoBlockWithoutFullScale", {"--live", "--no-block"},
                    "the instrument sent no configuration block; --full-scale gives the full scale of its readings"},
        FailureCase{"BlockCutShort", {"--live", "--stop-after", "10"},
                    "the instrument stopped after byte 10 of 34 of the configuration block"},
        FailureCase{"UnknownInstrument", {"--live", "--kind", "7"}, "the configuration block is of no known instrument"},
        FailureCase{"MissingDevice", {}, "no such device"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(QmdataLive, AnInstrumentThatFallsSilentEndsTheReadingsAfterTheLiveDisplaysWait) {
  // The block and two one-byte readings, then nothing.
  startSimulator({"--live", "--live-interval", "100", "--file", Sample("ONEBYTE.DAT"), "--stop-after", "36"});
  const auto run = startQmdata(live({}));
  // The header and the two readings.
  ASSERT_TRUE(waitForLines(3, 10s));
  // Taken when the line is noticed, which can be some 10 ms after it was written, so the silence
  // measured comes out a little short.
  const auto lastReading = Clock::now();
  const CommandRun r = finish(*run);
  const auto silence = Clock::now() - lastReading;
  EXPECT_EQ(r.status.code, 1) << r.status.describe();
  EXPECT_EQ(r.qmdataLines(), std::vector<std::string>{"qmdata: COM2 = " + link() + ": the instrument fell silent"});
  EXPECT_EQ(LinesOf(r.out).size(), 3u) << r.out;
  // Ten looks a quarter second apart without a byte.
  EXPECT_GE(silence, 2200ms);
  // Ten quarter seconds are 2500 ms. The lower bound allows for a line noticed late, the upper one
  // for the program's own end.
  EXPECT_LE(silence, 3500ms);
}

class LiveSignals : public QmdataLive, public ::testing::WithParamInterface<int> {};

TEST_P(LiveSignals, EndTheReadingsWithThoseSoFarAndGiveThePortBack) {
  startSimulator({"--live", "--live-interval", "400", "--file", Sample("ONEBYTE.DAT")});
  const auto run = startQmdata(live({}));
  // The header and two readings. The interval of 400 leaves time to signal before the third, which
  // would break the count of 3 below.
  ASSERT_TRUE(waitForLines(3, 10s));
  const fs::path lock = qmtest::LockFileOf(link());
  if (!lock.empty()) {
    EXPECT_TRUE(fs::exists(lock)) << "the port is claimed while the readings come";
  }
  // The shell has replaced itself with qmdata, so the signal reaches the program and not a parent
  // shell.
  run->signal(GetParam());
  const CommandRun r = finish(*run);
  EXPECT_EQ(r.status.code, 0) << r.status.describe() << "\n" << r.err;
  EXPECT_TRUE(r.qmdataLines().empty()) << r.err;
  const auto lines = LinesOf(r.out);
  ASSERT_EQ(lines.size(), 3u) << r.out;
  // The second reading, cut at its first comma to drop the time.
  EXPECT_EQ(lines[2].substr(lines[2].find(',')), ",61.00,%");
  expectPortGivenBack(lock);
}

INSTANTIATE_TEST_SUITE_P(Stop, LiveSignals, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "Term" : "Int"; });

TEST_F(QmdataLive, AReaderThatStopsReadingEndsTheReadingsQuietly) {
  startSimulator({"--live", "--live-interval", "60", "--file", Sample("ONEBYTE.DAT")});
  // Taken before the pipeline runs, while the link can still be resolved.
  const fs::path lock = qmtest::LockFileOf(link());
  // Standard output must be a pipe here, so startQmdata cannot be used and --setup is written out.
  // The braces catch qmdata's own status, as the pipeline itself would report that of head.
  const std::string command = "{ " + std::string(QMDATA_BINARY) + " live --setup " + dir.path().string() +
                              " --port COM2 2>" + (dir / "stderr").string() + "; echo $? >" +
                              (dir / "status").string() + "; } | head -n 3 >" + (dir / "head").string();
  e2e::ChildProcess pipeline(e2e::ProcessSpec{"/bin/sh", {"-c", command}, dir.path(), e2e::baseEnvironment(dir.path())});
  ASSERT_TRUE(pipeline.wait(30s));
  EXPECT_EQ(LinesOf(dir.read("head")).size(), 3u);
  // The shell would report a death by SIGPIPE as 141, so 0 shows that qmdata ended by itself after
  // head had gone.
  EXPECT_EQ(dir.read("status"), "0\n");
  // Built only to filter standard error with qmdataLines.
  const CommandRun said{{}, "", dir.read("stderr")};
  EXPECT_TRUE(said.qmdataLines().empty()) << said.err;
  expectPortGivenBack(lock);
}

}  // namespace

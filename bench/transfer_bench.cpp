// transfer_bench: the transfer of qmlink, or of qmdata read (--side qmdata),
// against the least a program side can do (transfer_baseline, the minimal
// loop), each talking to a qm7sim of its own.
// Each round is a pair: both transfers run side by side, so that the state
// of a shared machine, which drifts by a factor of two within seconds, is the
// same for both; the one that starts first alternates. Every figure is
// taken within its round. With --in-turn the two run one after the other,
// also alternating. One more pair, not timed, counts every system call of
// both sides under strace where there is one. See README.md.
//
// Usage: transfer_bench [--side qmlink|qmdata] [--rounds R] [--count N] [--skip-line-rate] [--in-turn]
//                       [--qmlink PATH | --qmdata PATH]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench_legs.h"
#include "bench_table.h"
#include "pty_round_trip.h"

namespace {

using bench::LegResult;
using bench::Measure;
using bench::Side;
using bench::Spread;

constexpr int kLineBaud = 9600;
constexpr int kFewestRounds = 5;
constexpr int kRoundTripExchanges = 500;

// What each side is held to, against the loop.
struct Goals {
  double cpu;       // CPU per byte, side / loop
  double lineRate;  // transfer time at 9600 baud, side / loop
  double calls;     // system calls per received byte
  int count;        // the readings when --count does not say
};

Goals GoalsOf(Side side) {
  if (side == Side::Qmdata) return {1.05, 1.005, 2.0, 65535};
  return {1.20, 1.01, 2.0, 20000};
}

struct Settings {
  int rounds = kFewestRounds;
  int count = 0;  // 0: the side's own default
  bool lineRate = true;
  bool inTurn = false;
  Side side = Side::Qmlink;
  std::string qmlink, qmdata;  // another binary of the side to hold against the loop
  std::string program() const { return side == Side::Qmdata ? qmdata : qmlink; }
};

bool ParseSettings(int argc, char** argv, Settings& s) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    const bool hasValue = i + 1 < argc;
    if (a == "--rounds" && hasValue) {
      s.rounds = std::atoi(argv[++i]);
    } else if (a == "--count" && hasValue) {
      s.count = std::atoi(argv[++i]);
    } else if (a == "--skip-line-rate") {
      s.lineRate = false;
    } else if (a == "--in-turn") {
      s.inTurn = true;
    } else if (a == "--qmlink" && hasValue) {
      s.qmlink = argv[++i];
    } else if (a == "--qmdata" && hasValue) {
      s.qmdata = argv[++i];
    } else if (a == "--side" && hasValue) {
      const std::string side = argv[++i];
      if (side != "qmlink" && side != "qmdata") return false;
      s.side = side == "qmdata" ? Side::Qmdata : Side::Qmlink;
    } else {
      return false;
    }
  }
  if (s.count == 0) s.count = GoalsOf(s.side).count;
  // A binary of the other side would not be measured.
  const bool binaryOfTheSide = s.side == Side::Qmdata ? s.qmlink.empty() : s.qmdata.empty();
  return binaryOfTheSide && s.rounds >= kFewestRounds && s.count >= 1 && s.count <= 65535;
}

// One round: the two legs of a measure (the loop and the measured side), and
// at 9600 baud the pty alone.
struct Round {
  std::string error;  // empty when every part of the round ran
  LegResult loop, side;
  bench::RoundTrip roundTrip;
  bool complete() const { return error.empty(); }
};

// Runs the legs to the ends of their transfers: side by side, or one after
// the other. `first` goes first.
void RunLegs(bench::Leg& first, bench::Leg& second, bool inTurn) {
  first.prepare();
  if (inTurn) {
    first.go();
    while (first.step()) {
    }
  }
  second.prepare();
  if (!inTurn) first.go();
  second.go();
  for (bool more = true; more;) {
    more = false;
    for (bench::Leg* leg : {&first, &second}) more = leg->step() || more;
  }
}

Round RunRound(const Measure& m, bool loopFirst, bool inTurn) {
  Round r;
  try {
    const auto loop = bench::MakeLoopLeg(m);
    const auto side = bench::MakeSideLeg(m);
    if (loopFirst)
      RunLegs(*loop, *side, inTurn);
    else
      RunLegs(*side, *loop, inTurn);
    r.loop = loop->result();
    r.side = side->result();
    if (m.baud > 0 && m.strace.empty()) r.roundTrip = bench::MeasurePtyRoundTrip(m.baud, kRoundTripExchanges);
    r.error = r.roundTrip.error;
  } catch (const bench::LegFailure& f) {
    r.error = f.why;
  }
  return r;
}

std::vector<Round> RunRounds(const Measure& m, const Settings& settings) {
  const char* name = bench::SideName(m.side);
  std::vector<Round> done;
  for (int n = 1; n <= settings.rounds; ++n) {
    const bool loopFirst = n % 2 == 1;
    std::fprintf(stderr, "  round %d of %d (%s first)...\n", n, settings.rounds, loopFirst ? "the loop" : name);
    const Round r = RunRound(m, loopFirst, settings.inTurn);
    if (r.complete())
      std::fprintf(stderr, "    loop %.3f s, %.2f us CPU per byte; %s %.3f s, %.2f us CPU per byte\n",
                   r.loop.transferSeconds, r.loop.cpuPerByte() * 1e6, name, r.side.transferSeconds,
                   r.side.cpuPerByte() * 1e6);
    else
      std::fprintf(stderr, "    failed: %s\n", r.error.c_str());
    done.push_back(r);
  }
  return done;
}

// The median of the complete rounds and the range they spread over.
Spread Of(const std::vector<Round>& rounds, const std::function<double(const Round&)>& figure) {
  std::vector<double> v;
  for (const Round& r : rounds)
    if (r.complete()) v.push_back(figure(r));
  return bench::SpreadOf(std::move(v));
}

size_t Complete(const std::vector<Round>& rounds) {
  return static_cast<size_t>(std::count_if(rounds.begin(), rounds.end(), [](const Round& r) { return r.complete(); }));
}

// "<= 1.20 met": a goal with as many decimals as it has.
std::string GoalText(double goal, bool met) {
  char text[32];
  const bool hundredths = std::fabs(goal * 100 - std::round(goal * 100)) < 1e-9;
  std::snprintf(text, sizeof text, hundredths ? "<= %.2f %s" : "<= %.3f %s", goal, met ? "met" : "MISSED");
  return text;
}

// One figure: its median, the range of the rounds, and the goal when it has one.
void TableRow(const std::string& figure, const Spread& s, const char* format, double goal = 0,
         const std::string& note = "") {
  char value[64], low[32], high[32];
  std::snprintf(value, sizeof value, format, s.median);
  std::snprintf(low, sizeof low, format, s.low);
  std::snprintf(high, sizeof high, format, s.high);
  const std::string range = std::string("[") + low + " - " + high + "]";
  const std::string goalText = goal > 0 ? GoalText(goal, s.median <= goal) : "";
  std::printf("  %-40s %10s  %-22s %-14s %s\n", figure.c_str(), value, range.c_str(), goalText.c_str(), note.c_str());
}

void CpuRows(const std::vector<Round>& rounds, Side sideOf) {
  const std::string name = bench::SideName(sideOf);
  TableRow("CPU per byte, minimal loop (us)", Of(rounds, [](const Round& r) { return r.loop.cpuPerByte() * 1e6; }),
           "%.2f");
  TableRow("CPU per byte, " + name + " (us)", Of(rounds, [](const Round& r) { return r.side.cpuPerByte() * 1e6; }),
           "%.2f");
  TableRow("CPU per byte, " + name + " / loop",
           Of(rounds, [](const Round& r) { return r.side.cpuPerByte() / r.loop.cpuPerByte(); }), "%.3f",
           GoalsOf(sideOf).cpu);
  // The kernel's counts over the same span: no poll() in them.
  const auto side = [](const LegResult Round::*leg, bool reads) {
    return [leg, reads](const Round& r) {
      const LegResult& l = r.*leg;
      return l.perByte(static_cast<double>(reads ? l.ioCalls.reads : l.ioCalls.writes));
    };
  };
  TableRow("read calls per byte, minimal loop", Of(rounds, side(&Round::loop, true)), "%.3f", 0,
           "/proc/PID/io syscr");
  TableRow("write calls per byte, minimal loop", Of(rounds, side(&Round::loop, false)), "%.3f", 0,
           "/proc/PID/io syscw");
  TableRow("read calls per byte, " + name, Of(rounds, side(&Round::side, true)), "%.3f", 0, "/proc/PID/io syscr");
  TableRow("write calls per byte, " + name, Of(rounds, side(&Round::side, false)), "%.3f", 0, "/proc/PID/io syscw");
}

// strace's count of one side: every system call per byte, and the three
// most frequent by name.
std::string TracedText(const LegResult& l) {
  std::vector<std::pair<long, std::string>> named;
  for (const auto& [name, calls] : l.tracedCalls)
    if (name != "total") named.emplace_back(calls, name);
  std::sort(named.rbegin(), named.rend());
  std::ostringstream text;
  text.precision(3);
  text << std::fixed;
  for (size_t i = 0; i < named.size() && i < 3; ++i)
    text << (i ? ", " : "") << named[i].second << " " << l.perByte(static_cast<double>(named[i].first));
  return text.str();
}

void TracedRows(const Round& r, Side sideOf) {
  std::printf("\nsystem calls per byte, counted by strace -c -f (one more pair, no line timing, not timed): %s\n",
              r.complete() ? "" : r.error.c_str());
  if (!r.complete()) return;
  const double goal = GoalsOf(sideOf).calls;
  for (const auto* leg : {&r.loop, &r.side}) {
    const bool measured = leg == &r.side;
    const double all = leg->perByte(static_cast<double>(leg->tracedCalls.at("total")));
    // Judged as shown: the span's few calls that are no byte's (the line's
    // opening and closing, qmlink's screen) stay below the last digit.
    const std::string goalText = measured ? GoalText(goal, std::round(all * 100) / 100 <= goal) : "";
    const std::string figure =
        std::string("all calls per byte, ") + (measured ? bench::SideName(sideOf) : "minimal loop");
    std::printf("  %-40s %10.3f  %-22s %-14s %s\n", figure.c_str(), all, "", goalText.c_str(),
                TracedText(*leg).c_str());
  }
}

// The first strace on PATH, or "".
std::string FindStrace() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "/usr/bin:/bin");
  for (std::string dir; std::getline(dirs, dir, ':');)
    if (const std::string candidate = dir + "/strace"; access(candidate.c_str(), X_OK) == 0) return candidate;
  return "";
}

// Returns false when a round did not complete.
bool Report(const char* title, const std::vector<Round>& rounds) {
  std::printf("\n%s: %zu of %zu rounds complete\n", title, Complete(rounds), rounds.size());
  if (Complete(rounds) == 0) return false;
  std::printf("  %-40s %10s  %-22s %-14s\n", "figure", "median", "[range of the rounds]", "goal");
  return Complete(rounds) == rounds.size();
}

// How the end of the transfer is read for the measured side.
const char* EndOf(Side side) {
  if (side == Side::Qmdata)
    return "qmdata: its close of the line (inotify), before it lays out and writes the data file";
  return "qmlink: its simulator ended";
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ParseSettings(argc, argv, settings)) {
    std::fprintf(stderr,
                 "usage: transfer_bench [--side qmlink|qmdata] [--rounds R (at least %d)] [--count N (1 to 65535)]\n"
                 "                      [--skip-line-rate] [--in-turn] [--qmlink PATH | --qmdata PATH (of the side)]\n",
                 kFewestRounds);
    return 2;
  }
  const Side side = settings.side;
  const std::string name = bench::SideName(side);
  std::printf("transfer_bench: %s against the minimal loop, %d rounds of %d two-byte readings (%d bytes, each "
              "acknowledged)\n",
              name.c_str(), settings.rounds, settings.count, 34 + 2 * settings.count);
  std::printf("  placed: %s\n",
              settings.inTurn ? "in turn: the two transfers of a round one after the other, the first alternating"
                              : "side by side: the two transfers of a round at the same time, each with its own "
                                "simulator, the one started first alternating");
  std::printf("  measured: CPU = the kernel's run time of each program (%s), from the simulator's logged reopening\n"
              "    (250 ms before the first byte) to the end of the transfer (the loop ended; %s),\n"
              "    read at that moment by a thread waiting for it, divided by the bytes received and acknowledged;\n"
              "    read and write calls from /proc/PID/io over the same span; a ratio is taken within its round,\n"
              "    then the median\n",
              bench::SchedstatAvailable() ? "/proc/PID/schedstat, nanoseconds"
                                          : "utime + stime of /proc/PID/stat, ticks",
              EndOf(side));
  if (!settings.program().empty()) std::printf("  %s: %s\n", name.c_str(), settings.program().c_str());
  const std::string strace = FindStrace();
  const auto measure = [&](int baud, const std::string& tracer) {
    Measure m;
    m.count = settings.count;
    m.baud = baud;
    m.strace = tracer;
    m.side = side;
    m.program = settings.program();
    return m;
  };

  std::fprintf(stderr, "no line timing:\n");
  const auto fast = RunRounds(measure(0, ""), settings);
  std::vector<Round> line;
  if (settings.lineRate) {
    std::fprintf(stderr, "line timing at %d baud:\n", kLineBaud);
    line = RunRounds(measure(kLineBaud, ""), settings);
  }

  bool allRan = Report("no line timing", fast);
  if (Complete(fast) > 0) {
    CpuRows(fast, side);
    TableRow("transfer time, " + name + " / loop",
             Of(fast, [](const Round& r) { return r.side.transferSeconds / r.loop.transferSeconds; }), "%.3f", 0,
             "information");
  }
  if (settings.lineRate) {
    allRan = Report("line timing at 9600 baud", line) && allRan;
    if (Complete(line) > 0) {
      TableRow("line rate, " + name + " / loop",
               Of(line, [](const Round& r) { return r.side.transferSeconds / r.loop.transferSeconds; }), "%.4f",
               GoalsOf(side).lineRate);
      TableRow("  " + name + " / wire",
               Of(line, [](const Round& r) { return r.side.transferSeconds / r.side.wireSeconds; }), "%.4f", 0,
               "information");
      TableRow("  loop / wire", Of(line, [](const Round& r) { return r.loop.transferSeconds / r.loop.wireSeconds; }),
               "%.4f", 0, "information");
      const double wirePerByte = 20e6 / kLineBaud;
      TableRow("  pty round trip at this pace (us)", Of(line, [](const Round& r) { return r.roundTrip.medianMicros; }),
               "%.0f", 0,
               "information: the wire takes " + std::to_string(static_cast<int>(wirePerByte)) +
                   " us per byte and acknowledgement");
      CpuRows(line, side);
      TableRow("CPU s per transfer s, minimal loop",
               Of(line, [](const Round& r) { return r.loop.cpuSeconds / r.loop.transferSeconds; }), "%.4f", 0,
               "information");
      TableRow("CPU s per transfer s, " + name,
               Of(line, [](const Round& r) { return r.side.cpuSeconds / r.side.transferSeconds; }), "%.4f", 0,
               "information");
    }
  }
  if (strace.empty()) {
    std::printf("\nsystem calls per byte: not counted (no strace on PATH); read and write calls above\n");
  } else {
    std::fprintf(stderr, "counting system calls under strace:\n");
    const Round r = RunRound(measure(0, strace), true, settings.inTurn);
    TracedRows(r, side);
    allRan = r.complete() && allRan;
  }
  return allRan ? 0 : 1;
}

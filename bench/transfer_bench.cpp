// transfer_bench: qmlink's transfer against the least a program side can do
// (transfer_baseline, the minimal loop), each talking to a qm7sim of its own.
// Each round is a pair: both transfers run side by side, so that the state
// of a shared machine, which drifts by a factor of two within seconds, is the
// same for both; the one that starts first alternates. Every figure is
// taken within its round. With --in-turn the two run one after the other,
// also alternating. One more pair, not timed, counts every system call of
// both sides under strace where there is one. See README.md.
//
// Usage: transfer_bench [--rounds R] [--count N] [--skip-line-rate] [--in-turn] [--qmlink PATH]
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
#include "pty_round_trip.h"

namespace {

using bench::LegResult;
using bench::Measure;

constexpr double kCpuGoal = 1.20;       // CPU per byte, qmlink / loop
constexpr double kLineRateGoal = 1.01;  // transfer time at 9600 baud, qmlink / loop
constexpr int kLineBaud = 9600;
constexpr int kFewestRounds = 5;
constexpr int kRoundTripExchanges = 500;
constexpr double kCallsGoal = 2.0;  // system calls per received byte, qmlink

struct Settings {
  int rounds = kFewestRounds;
  int count = 20000;
  bool lineRate = true;
  bool inTurn = false;
  std::string qmlink;  // another qmlink binary to hold against the loop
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
    } else {
      return false;
    }
  }
  return s.rounds >= kFewestRounds && s.count >= 1 && s.count <= 65535;
}

// One round: the two legs of a measure, and at 9600 baud the pty alone.
struct Round {
  std::string error;  // empty when every part of the round ran
  LegResult loop, qmlink;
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
    const auto qmlink = bench::MakeQmlinkLeg(m);
    if (loopFirst)
      RunLegs(*loop, *qmlink, inTurn);
    else
      RunLegs(*qmlink, *loop, inTurn);
    r.loop = loop->result();
    r.qmlink = qmlink->result();
    if (m.baud > 0 && m.strace.empty()) r.roundTrip = bench::MeasurePtyRoundTrip(m.baud, kRoundTripExchanges);
    r.error = r.roundTrip.error;
  } catch (const bench::LegFailure& f) {
    r.error = f.why;
  }
  return r;
}

std::vector<Round> RunRounds(const Measure& m, const Settings& settings) {
  std::vector<Round> done;
  for (int n = 1; n <= settings.rounds; ++n) {
    const bool loopFirst = n % 2 == 1;
    std::fprintf(stderr, "  round %d of %d (%s first)...\n", n, settings.rounds, loopFirst ? "the loop" : "qmlink");
    const Round r = RunRound(m, loopFirst, settings.inTurn);
    if (r.complete())
      std::fprintf(stderr, "    loop %.3f s, %.2f us CPU per byte; qmlink %.3f s, %.2f us CPU per byte\n",
                   r.loop.transferSeconds, r.loop.cpuPerByte() * 1e6, r.qmlink.transferSeconds,
                   r.qmlink.cpuPerByte() * 1e6);
    else
      std::fprintf(stderr, "    failed: %s\n", r.error.c_str());
    done.push_back(r);
  }
  return done;
}

// The median of the rounds and the range they spread over.
struct Spread {
  double median = 0, low = 0, high = 0;
};

Spread Of(const std::vector<Round>& rounds, const std::function<double(const Round&)>& figure) {
  std::vector<double> v;
  for (const Round& r : rounds)
    if (r.complete()) v.push_back(figure(r));
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

size_t Complete(const std::vector<Round>& rounds) {
  return static_cast<size_t>(std::count_if(rounds.begin(), rounds.end(), [](const Round& r) { return r.complete(); }));
}

// One figure: its median, the range of the rounds, and the goal when it has one.
void Row(const char* figure, const Spread& s, const char* format, double goal = 0, const char* note = "") {
  char value[64], low[32], high[32];
  std::snprintf(value, sizeof value, format, s.median);
  std::snprintf(low, sizeof low, format, s.low);
  std::snprintf(high, sizeof high, format, s.high);
  const std::string range = std::string("[") + low + " - " + high + "]";
  char goalText[32] = "";
  if (goal > 0) std::snprintf(goalText, sizeof goalText, "<= %.2f %s", goal, s.median <= goal ? "met" : "MISSED");
  std::printf("  %-40s %10s  %-22s %-14s %s\n", figure, value, range.c_str(), goalText, note);
}

void CpuRows(const std::vector<Round>& rounds) {
  Row("CPU per byte, minimal loop (us)", Of(rounds, [](const Round& r) { return r.loop.cpuPerByte() * 1e6; }), "%.2f");
  Row("CPU per byte, qmlink (us)", Of(rounds, [](const Round& r) { return r.qmlink.cpuPerByte() * 1e6; }), "%.2f");
  Row("CPU per byte, qmlink / loop",
      Of(rounds, [](const Round& r) { return r.qmlink.cpuPerByte() / r.loop.cpuPerByte(); }), "%.3f", kCpuGoal);
  // The kernel's counts over the same span: no poll() in them.
  const auto side = [](const LegResult Round::*leg, bool reads) {
    return [leg, reads](const Round& r) {
      const LegResult& l = r.*leg;
      return l.perByte(static_cast<double>(reads ? l.ioCalls.reads : l.ioCalls.writes));
    };
  };
  Row("read calls per byte, minimal loop", Of(rounds, side(&Round::loop, true)), "%.3f", 0, "/proc/PID/io syscr");
  Row("write calls per byte, minimal loop", Of(rounds, side(&Round::loop, false)), "%.3f", 0, "/proc/PID/io syscw");
  Row("read calls per byte, qmlink", Of(rounds, side(&Round::qmlink, true)), "%.3f", 0, "/proc/PID/io syscr");
  Row("write calls per byte, qmlink", Of(rounds, side(&Round::qmlink, false)), "%.3f", 0, "/proc/PID/io syscw");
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

void TracedRows(const Round& r) {
  std::printf("\nsystem calls per byte, counted by strace -c -f (one more pair, no line timing, not timed): %s\n",
              r.complete() ? "" : r.error.c_str());
  if (!r.complete()) return;
  for (const auto* leg : {&r.loop, &r.qmlink}) {
    const bool qmlink = leg == &r.qmlink;
    const double all = leg->perByte(static_cast<double>(leg->tracedCalls.at("total")));
    char goal[32] = "";
    // Judged as shown: the span's few calls that are no byte's (the screen) stay below the last digit.
    const bool met = std::round(all * 100) / 100 <= kCallsGoal;
    if (qmlink) std::snprintf(goal, sizeof goal, "<= %.2f %s", kCallsGoal, met ? "met" : "MISSED");
    std::printf("  %-40s %10.3f  %-22s %-14s %s\n", qmlink ? "all calls per byte, qmlink" : "all calls per byte, minimal loop",
                all, "", goal, TracedText(*leg).c_str());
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

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ParseSettings(argc, argv, settings)) {
    std::fprintf(stderr,
                 "usage: transfer_bench [--rounds R (at least %d)] [--count N (1 to 65535)] [--skip-line-rate] "
                 "[--in-turn] [--qmlink PATH]\n",
                 kFewestRounds);
    return 2;
  }
  std::printf("transfer_bench: %d rounds of %d two-byte readings (%d bytes, each acknowledged)\n", settings.rounds,
              settings.count, 34 + 2 * settings.count);
  std::printf("  placed: %s\n",
              settings.inTurn ? "in turn: the two transfers of a round one after the other, the first alternating"
                              : "side by side: the two transfers of a round at the same time, each with its own "
                                "simulator, the one started first alternating");
  std::printf("  measured: CPU = the kernel's run time of each program (%s), from the simulator's logged reopening\n"
              "    (250 ms before the first byte) to the end of the transfer (the loop ended; qmlink: its simulator\n"
              "    ended, read within about 2 ms), divided by the bytes received and acknowledged; read and write\n"
              "    calls from /proc/PID/io over the same span; a ratio is taken within its round, then the median\n",
              bench::SchedstatAvailable() ? "/proc/PID/schedstat, nanoseconds" : "utime + stime of /proc/PID/stat, ticks");
  if (!settings.qmlink.empty()) std::printf("  qmlink: %s\n", settings.qmlink.c_str());
  const std::string strace = FindStrace();

  std::fprintf(stderr, "no line timing:\n");
  const auto fast = RunRounds(Measure{settings.count, 0, "", settings.qmlink}, settings);
  std::vector<Round> line;
  if (settings.lineRate) {
    std::fprintf(stderr, "line timing at %d baud:\n", kLineBaud);
    line = RunRounds(Measure{settings.count, kLineBaud, "", settings.qmlink}, settings);
  }

  bool allRan = Report("no line timing", fast);
  if (Complete(fast) > 0) {
    CpuRows(fast);
    Row("transfer time, qmlink / loop",
        Of(fast, [](const Round& r) { return r.qmlink.transferSeconds / r.loop.transferSeconds; }), "%.3f", 0,
        "information");
  }
  if (settings.lineRate) {
    allRan = Report("line timing at 9600 baud", line) && allRan;
    if (Complete(line) > 0) {
      Row("line rate, qmlink / loop",
          Of(line, [](const Round& r) { return r.qmlink.transferSeconds / r.loop.transferSeconds; }), "%.4f",
          kLineRateGoal);
      Row("  qmlink / wire", Of(line, [](const Round& r) { return r.qmlink.transferSeconds / r.qmlink.wireSeconds; }),
          "%.4f", 0, "information");
      Row("  loop / wire", Of(line, [](const Round& r) { return r.loop.transferSeconds / r.loop.wireSeconds; }),
          "%.4f", 0, "information");
      const double wirePerByte = 20e6 / kLineBaud;
      Row("  pty round trip at this pace (us)", Of(line, [](const Round& r) { return r.roundTrip.medianMicros; }),
          "%.0f", 0, ("information: the wire takes " + std::to_string(static_cast<int>(wirePerByte)) +
                      " us per byte and acknowledgement").c_str());
      CpuRows(line);
      Row("CPU s per transfer s, minimal loop",
          Of(line, [](const Round& r) { return r.loop.cpuSeconds / r.loop.transferSeconds; }), "%.4f", 0, "information");
      Row("CPU s per transfer s, qmlink",
          Of(line, [](const Round& r) { return r.qmlink.cpuSeconds / r.qmlink.transferSeconds; }), "%.4f", 0,
          "information");
    }
  }
  if (strace.empty()) {
    std::printf("\nsystem calls per byte: not counted (no strace on PATH); read and write calls above\n");
  } else {
    std::fprintf(stderr, "counting system calls under strace:\n");
    Measure traced{settings.count, 0, strace, settings.qmlink};
    const Round r = RunRound(traced, true, settings.inTurn);
    TracedRows(r);
    allRan = r.complete() && allRan;
  }
  return allRan ? 0 : 1;
}

// transfer_bench: qmlink's transfer against the least a program side can do
// (transfer_baseline), both talking to qm7sim. Rounds alternate the two so
// that a busy moment of the machine hits both alike. See README.md.
//
// Usage: transfer_bench [--rounds R] [--count N] [--skip-line-rate]
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_legs.h"

namespace {

using bench::LegResult;
using bench::Measure;

constexpr double kOverheadGoal = 1.10;
constexpr double kLineRateGoal = 1.02;
constexpr double kCpuGoal = 0.02;
constexpr int kLineBaud = 9600;

struct Settings {
  int rounds = 3;
  int count = 65535;
  bool lineRate = true;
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
    } else {
      return false;
    }
  }
  return s.rounds >= 1 && s.count >= 1 && s.count <= 65535;
}

// The figures of every round of one program side.
struct Series {
  std::vector<double> transfer, wire, cpuPerSecond;
  std::vector<std::string> errors;

  void add(const LegResult& r) {
    if (!r.error.empty()) {
      errors.push_back(r.error);
      return;
    }
    transfer.push_back(r.transferSeconds);
    wire.push_back(r.wireSeconds);
    if (r.cpuSeconds && r.transferSeconds > 0) cpuPerSecond.push_back(*r.cpuSeconds / r.transferSeconds);
  }
  bool complete() const { return errors.empty() && !transfer.empty(); }
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

std::vector<double> Ratios(const Series& s) {
  std::vector<double> r;
  for (size_t i = 0; i < s.transfer.size(); ++i) r.push_back(s.transfer[i] / s.wire[i]);
  return r;
}

// Runs both sides `rounds` times, alternating.
void RunRounds(const Measure& m, int rounds, Series& baseline, Series& qmlink) {
  for (int round = 1; round <= rounds; ++round) {
    std::fprintf(stderr, "  round %d of %d (%d readings%s)...\n", round, rounds, m.count,
                 m.baud ? (", " + std::to_string(m.baud) + " baud").c_str() : "");
    baseline.add(bench::RunBaselineLeg(m));
    qmlink.add(bench::RunQmlinkLeg(m));
  }
}

void Row(const char* figure, const Series& needed, double value, const char* goalText, bool met,
         const std::string& detail) {
  if (!needed.complete()) {
    std::printf("%-42s %9s  %-8s %-6s %s\n", figure, "n/a", goalText, "-", needed.errors.empty() ? "" : needed.errors.front().c_str());
    return;
  }
  const char* verdict = *goalText == '\0' ? "" : met ? "met" : "MISSED";
  std::printf("%-42s %9.4f  %-8s %-6s %s\n", figure, value, goalText, verdict, detail.c_str());
}

void ReportErrors(const char* side, const Series& s) {
  for (const auto& e : s.errors) std::fprintf(stderr, "%s leg failed: %s\n", side, e.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  Settings settings;
  if (!ParseSettings(argc, argv, settings)) {
    std::fprintf(stderr, "usage: transfer_bench [--rounds R] [--count N (1 to 65535)] [--skip-line-rate]\n");
    return 2;
  }

  std::fprintf(stderr, "transfer overhead, no line timing:\n");
  Series baseFast, qmFast;
  RunRounds(Measure{settings.count, 0, false}, settings.rounds, baseFast, qmFast);
  Series baseLine, qmLine;
  if (settings.lineRate) {
    std::fprintf(stderr, "line rate at %d baud:\n", kLineBaud);
    RunRounds(Measure{settings.count, kLineBaud, true}, settings.rounds, baseLine, qmLine);
  }

  std::printf("\n%-42s %9s  %-8s %-6s %s\n", "figure", "value", "goal", "", "medians");
  const bool fastDone = baseFast.complete() && qmFast.complete();
  const double overhead = fastDone ? Median(qmFast.transfer) / Median(baseFast.transfer) : 0;
  Row("transfer overhead (qmlink / baseline)", fastDone ? qmFast : baseFast, overhead, "<= 1.10",
      overhead <= kOverheadGoal,
      fastDone ? std::to_string(Median(qmFast.transfer)) + " s / " + std::to_string(Median(baseFast.transfer)) + " s"
               : "");
  if (settings.lineRate) {
    const double qmRate = qmLine.complete() ? Median(Ratios(qmLine)) : 0;
    const double baseRate = baseLine.complete() ? Median(Ratios(baseLine)) : 0;
    Row("line rate (qmlink / wire, 9600 baud)", qmLine, qmRate, "<= 1.02", qmRate <= kLineRateGoal,
        qmLine.complete() ? std::to_string(Median(qmLine.transfer)) + " s / " + std::to_string(Median(qmLine.wire)) + " s" : "");
    Row("  reference: baseline / wire", baseLine, baseRate, "", true, "the pty and the simulator alone");
    const double cpu = qmLine.complete() && !qmLine.cpuPerSecond.empty() ? Median(qmLine.cpuPerSecond) : 0;
    Row("CPU (qmlink s per transfer s, 9600 baud)", qmLine, cpu, "< 0.02", cpu < kCpuGoal, "");
  }
  ReportErrors("baseline", baseFast);
  ReportErrors("qmlink", qmFast);
  ReportErrors("baseline (line rate)", baseLine);
  ReportErrors("qmlink (line rate)", qmLine);
  const bool allRan = fastDone && (!settings.lineRate || (baseLine.complete() && qmLine.complete()));
  return allRan ? 0 : 1;
}

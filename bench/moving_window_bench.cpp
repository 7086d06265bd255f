// moving_window_bench: the moving-window analysis (MovingWindowExtremesOf)
// over a data set of 65535 two-byte readings, for windows of 10 and 10000
// readings, against one plain pass that sums the readings into a double the
// way the analyses hold their sums. Each round times the three side by side,
// the one that goes first turning from round to round, and every ratio is
// taken within its round. See README.md.
//
// Usage: moving_window_bench [--rounds R]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "data/analyses.h"
#include "records/dataset.h"

#include "bench_table.h"

namespace {

constexpr double kGoal = 2.0;  // moving window / plain pass, for each window length
constexpr int kFewestRounds = 5;
constexpr int kReadings = 65535;
constexpr int kPasses = 200;  // passes of each measure in a round

using Clock = std::chrono::steady_clock;

volatile double sink;  // keeps every pass's result alive

// Seconds of one pass of f.
double SecondsOfPass(const std::function<double()>& f) {
  const auto start = Clock::now();
  sink = f();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A two-byte instrument's data set: readings across the whole range, one in
// 500 over range.
qm::DataSet FullDataSet() {
  qm::DataSet d;
  d.readingCount = kReadings;
  d.lastReadingIndex = kReadings - 1;
  d.fullScaleCounts = 1000;
  d.maxCount = 1024;
  d.overRangeCount = 1025;
  d.unitsPerCount = 1;
  d.readings.assign(kReadings + 1, 0);
  unsigned state = 12345;
  for (int i = 0; i < kReadings; ++i) {
    state = state * 1103515245 + 12345;
    const int value = static_cast<int>((state >> 8) % 1025);
    d.readings[static_cast<size_t>(i)] = static_cast<std::int16_t>(i % 500 == 499 ? 1025 : value);
  }
  return d;
}

double PlainPass(const qm::DataSet& d) {
  double sum = 0;
  for (int i = 0; i < d.readingCount; ++i) sum += d.readings[static_cast<size_t>(i)];
  return sum;
}

// The same sum in a 64-bit integer, which the compiler may vectorise: for information.
double IntegerPass(const qm::DataSet& d) {
  std::int64_t sum = 0;
  for (int i = 0; i < d.readingCount; ++i) sum += d.readings[static_cast<size_t>(i)];
  return static_cast<double>(sum);
}

double Window(const qm::DataSet& d, int length) {
  const qm::WindowExtremes w = qm::MovingWindowExtremesOf(d, length, 0, d.lastReadingIndex, [] { return false; });
  return w.maxSum - w.minSum + w.skippedCount;
}

struct Round {
  double plain = 1e9, integer = 1e9, short_ = 1e9, long_ = 1e9;  // the fastest pass of each
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = 15;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--rounds" && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else {
      rounds = 0;
      break;
    }
  }
  if (rounds < kFewestRounds) {
    std::fprintf(stderr, "usage: moving_window_bench [--rounds R (at least %d)]\n", kFewestRounds);
    return 2;
  }
  const qm::DataSet data = FullDataSet();
  std::printf("moving_window_bench: %d rounds, the fastest of %d passes each, a data set of %d two-byte readings\n", rounds,
              kPasses, kReadings);

  std::vector<Round> done;
  for (int n = 0; n < rounds; ++n) {
    Round r;
    std::vector<std::function<void()>> legs = {
        [&] { r.plain = std::min(r.plain, SecondsOfPass([&] { return PlainPass(data); })); },
        [&] { r.integer = std::min(r.integer, SecondsOfPass([&] { return IntegerPass(data); })); },
        [&] { r.short_ = std::min(r.short_, SecondsOfPass([&] { return Window(data, 10); })); },
        [&] { r.long_ = std::min(r.long_, SecondsOfPass([&] { return Window(data, 10000); })); },
    };
    for (int k = 0; k < kPasses; ++k) {
      std::rotate(legs.begin(), legs.begin() + 1, legs.end());  // the one that goes first turns
      for (auto& leg : legs) leg();
    }
    std::fprintf(stderr, "  round %d: plain %.1f us, window 10 %.1f us, window 10000 %.1f us\n", n + 1,
                 r.plain * 1e6, r.short_ * 1e6, r.long_ * 1e6);
    done.push_back(r);
  }

  std::printf("  %-40s %9s  %s\n", "figure", "median", "[range of the rounds]  goal");
  bench::Row("plain pass, double sum (us)", bench::SpreadOf<Round>(done, [](const Round& r) { return r.plain * 1e6; }), "%.1f");
  bench::Row("plain pass, 64-bit integer sum (us)", bench::SpreadOf<Round>(done, [](const Round& r) { return r.integer * 1e6; }), "%.1f");
  bench::Row("moving window of 10 (us)", bench::SpreadOf<Round>(done, [](const Round& r) { return r.short_ * 1e6; }), "%.1f");
  bench::Row("moving window of 10000 (us)", bench::SpreadOf<Round>(done, [](const Round& r) { return r.long_ * 1e6; }), "%.1f");
  bench::Row("window of 10 / plain pass", bench::SpreadOf<Round>(done, [](const Round& r) { return r.short_ / r.plain; }), "%.2f", kGoal);
  bench::Row("window of 10000 / plain pass", bench::SpreadOf<Round>(done, [](const Round& r) { return r.long_ / r.plain; }), "%.2f", kGoal);
  bench::Row("window of 10 / integer pass", bench::SpreadOf<Round>(done, [](const Round& r) { return r.short_ / r.integer; }), "%.2f");
  return 0;
}

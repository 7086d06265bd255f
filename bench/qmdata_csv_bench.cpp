// qmdata_csv_bench: `qmdata csv` of a 65535-reading data file against a plain
// C loop that reads the same file (fgets and strtol) and prints the same
// columns with printf. Both run as programs of their own with standard output
// on /dev/null, the side that goes first alternating, several rounds; the
// ratio is taken within each round. Goal: qmdata at most 2x the loop.
//
// Usage: qmdata_csv_bench [--rounds R]     (the loop itself: --loop FILE)
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_table.h"
#include "data/data_file.h"
#include "records/dataset.h"

namespace {

constexpr double kGoal = 2.0;
constexpr int kReadings = 65535;

qm::DataSet FullDataSet() {
  qm::DataSet d;
  d.transferDate = "12-20-2026";
  d.transferTime = "08:00:00";
  d.idText1 = "BENCH";
  auto& b = d.configBlock;
  b[0] = 144, b[1] = 0x20, b[2] = 0x21, b[7] = 1, b[9] = 10, b[10] = 2, b[12] = 1;
  b[32] = kReadings / 256, b[33] = kReadings % 256;
  d.readingCount = kReadings;
  d.lastReadingIndex = kReadings - 1;
  d.readings.assign(kReadings + 1, 0);
  unsigned state = 12345;
  for (int i = 0; i < kReadings; ++i) {
    state = state * 1103515245u + 12345u;
    d.readings[static_cast<std::size_t>(i)] = static_cast<std::int16_t>((state >> 16) % 1000);
  }
  return d;
}

// The plain loop: the 39 heading lines skipped, then one reading a line.
int Loop(const char* path) {
  FILE* in = std::fopen(path, "r");
  if (!in) return 1;
  char line[256];
  for (int i = 0; i < 39 && std::fgets(line, sizeof line, in); ++i) {
  }
  std::printf("index,elapsed_s,elapsed,value,unit,counts,over_range\r\n");
  for (long i = 0; std::fgets(line, sizeof line, in); ++i) {
    const long counts = std::strtol(line, nullptr, 10);
    const long s = i * 10;
    std::printf("%ld,%ld,%ld:%02ld:%02ld,%.1f,PPM,%ld,%d\r\n", i, s, s / 3600, s / 60 % 60, s % 60, counts * 0.02,
                counts, counts == 2000);
  }
  std::fclose(in);
  return 0;
}

double SecondsOf(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  if (std::system(command.c_str()) != 0) {
    std::fprintf(stderr, "failed: %s\n", command.c_str());
    std::exit(1);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--loop") == 0) return Loop(argv[2]);
  int rounds = 7;
  if (argc == 3 && std::strcmp(argv[1], "--rounds") == 0) rounds = std::max(3, std::atoi(argv[2]));
  const auto dir = std::filesystem::temp_directory_path() / ("qmdata_csv_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string data = (dir / "FULL.DAT").string();
  std::ofstream(data, std::ios::binary) << qm::FormatDataFile(FullDataSet());
  const std::string qmdata = std::string(QMDATA_BINARY) + " csv " + data + " >/dev/null";
  const std::string loop = std::string(argv[0]) + " --loop " + data + " >/dev/null";

  std::vector<double> qm, plain, ratio;
  for (int r = 0; r < rounds; ++r) {
    double a, b;
    if (r % 2) {
      b = SecondsOf(loop);
      a = SecondsOf(qmdata);
    } else {
      a = SecondsOf(qmdata);
      b = SecondsOf(loop);
    }
    qm.push_back(a);
    plain.push_back(b);
    ratio.push_back(a / b);
    std::fprintf(stderr, "round %d: qmdata %.1f ms, loop %.1f ms, ratio %.2f\n", r + 1, a * 1e3, b * 1e3, a / b);
  }
  std::filesystem::remove_all(dir);
  const bench::Spread q = bench::SpreadOf(qm), p = bench::SpreadOf(plain), x = bench::SpreadOf(ratio);
  std::printf("csv of %d readings, %d rounds (median, low-high)\n", kReadings, rounds);
  std::printf("  qmdata csv   %7.1f ms  (%.1f-%.1f)\n", q.median * 1e3, q.low * 1e3, q.high * 1e3);
  std::printf("  plain loop   %7.1f ms  (%.1f-%.1f)\n", p.median * 1e3, p.low * 1e3, p.high * 1e3);
  std::printf("  ratio        %7.2f     (%.2f-%.2f)  goal at most %.1f: %s\n", x.median, x.low, x.high, kGoal,
              x.median <= kGoal ? "met" : "NOT met");
  return 0;
}

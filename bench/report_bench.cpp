// The table and the chart of a whole data set to a printer target of kind
// file:, against writing the same bytes with plain buffered stdio.
//
//   report_bench [--rounds R] [--passes N]
//
// A data set of 65535 two-byte readings 10 s apart; the table and the chart
// with a period of 10 s (one reading a value or row), each printed through the
// program's report code, output channel and printer port the way the output
// actions menu does while printing. The yardstick writes the bytes of that
// report with fopen, one fwrite a line and fclose. A round runs N passes of
// each side, taking turns (the side that goes first turns from round to
// round), and keeps each side's fastest pass; the ratio is taken within the
// round. The table gives medians of the rounds and their ranges.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench_table.h"
#include "link/config_block.h"
#include "data/reading_pictures.h"
#include "printer_file_program.h"
#include "reports/analysis_reports.h"
#include "reports/report_engine.h"

namespace {

using bench::Clock;
using bench::SecondsSince;

constexpr double kGoal = 3.0;  // report / stdio, for the table and the chart
constexpr int kIntervalTicks = 10;  // 10 s between readings at one tick a second

// One report through the program's report code to the file target; the seconds taken.
double ProgramRun(const std::string& target, const std::function<void(qm::Program&)>& report) {
  bench::PrinterFileProgram run(target);
  bench::SweepingDataSet(run.p, kIntervalTicks);
  return run.print(report);
}

// The same lines with buffered stdio: one fwrite a line, the stream's own buffer.
double StdioRun(const std::string& path, const std::vector<std::string>& lines) {
  const auto start = Clock::now();
  FILE* out = std::fopen(path.c_str(), "wb");
  if (out == nullptr) std::exit(2);
  for (const std::string& line : lines) std::fwrite(line.data(), 1, line.size(), out);
  if (std::fclose(out) != 0) std::exit(2);
  return SecondsSince(start);
}

struct Measure {
  const char* name;
  std::function<void(qm::Program&)> report;
  std::vector<double> program, stdio, ratio;  // each round's fastest passes and their ratio
  std::size_t bytes = 0, lines = 0;
};

}  // namespace

int main(int argc, char** argv) {
  int rounds = 9, passes = 7;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--rounds") rounds = std::max(5, std::atoi(argv[i + 1]));
    if (option == "--passes") passes = std::max(1, std::atoi(argv[i + 1]));
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("report_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string target = (dir / "PRINTER.OUT").string();
  const std::string copy = (dir / "STDIO.OUT").string();

  Measure measures[] = {
      {"table", [](qm::Program& p) {
         p.report.reportTitle = "[ " + p.message(87) + " ]";
         qm::PrintTable(p);
       }, {}, {}, {}},
      {"chart", [](qm::Program& p) { qm::PrintChart(p); }, {}, {}, {}},
  };
  for (Measure& m : measures) {
    // The yardstick's lines: what the report writes (the file target appends).
    std::filesystem::remove(target);
    ProgramRun(target, m.report);
    const std::string written = bench::ReadWhole(target);
    const std::vector<std::string> split = bench::Lines(written);
    m.bytes = written.size();
    m.lines = split.size();
    for (int round = 0; round < rounds; ++round) {
      double program = 1e9, stdio = 1e9;
      for (int pass = 0; pass < 2 * passes; ++pass) {
        if ((pass + round) % 2 == 0) {
          std::filesystem::remove(target);
          program = std::min(program, ProgramRun(target, m.report));
        } else {
          std::filesystem::remove(copy);
          stdio = std::min(stdio, StdioRun(copy, split));
        }
      }
      if (bench::ReadWhole(target) != written) {
        std::fprintf(stderr, "%s: the report's bytes changed from one pass to the next\n", m.name);
        return 1;
      }
      m.program.push_back(program);
      m.stdio.push_back(stdio);
      m.ratio.push_back(program / stdio);
    }
  }
  std::filesystem::remove_all(dir);

  std::printf("table and chart of 65535 readings 10 s apart, period 10 s (one reading a value or row),\n"
              "to a file: target; %d rounds of %d passes a side taking turns, the fastest of each side\n",
              rounds, passes);
  std::printf("%-34s %s\n", "", "median     (range)");
  for (const Measure& m : measures) {
    const bench::Spread ratio = bench::SpreadOf(m.ratio);
    std::printf("%s: %zu bytes in %zu lines\n", m.name, m.bytes, m.lines);
    std::printf("  %-32s %s\n", "qmlink report code, ms", bench::Figure(m.program, 1e3).c_str());
    std::printf("  %-32s %s\n", "stdio fopen/fwrite/fclose, ms", bench::Figure(m.stdio, 1e3).c_str());
    std::printf("  %-32s %s  <= %.2f %s\n", "qmlink / stdio", bench::Figure(m.ratio, 1).c_str(), kGoal,
                ratio.median <= kGoal ? "met" : "MISSED");
  }
  return 0;
}

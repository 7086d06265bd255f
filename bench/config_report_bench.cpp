// The configuration report to a printer target of kind file:, against writing
// the same bytes with plain stdio: once with one write per line (the system
// calls the printer channel makes) and once fully buffered.
//
//   config_report_bench [--reports N] [--rounds R]
//
// Each round prints N reports through the program's own report code and
// printer port, then writes the bytes that run produced with the two
// baselines; the table gives medians of the rounds and their ranges.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_table.h"
#include "printer_file_program.h"
#include "reports/report_engine.h"

namespace {

using bench::Clock;
using bench::SecondsSince;

// N reports through the program's report code to the file target; the seconds taken.
double ProgramRun(const std::string& target, int reports) {
  bench::PrinterFileProgram run(target);
  qm::Program& p = run.p;
  bench::TwoByteDataSet(p, false);
  p.data.transferDate = "12-20-2026";
  p.data.transferTime = "12:00:00";
  p.data.idText1 = "Boiler house";
  p.data.idText2 = "Stack 2";
  p.data.idText3 = "1234";
  return run.print([&](qm::Program& q) {
    for (int i = 0; i < reports; ++i) qm::ConfigurationReport(q);
  });
}

// The same lines with stdio, appended as the file target does; `perLine`
// flushes after each line, as the printer channel hands over whole lines.
double StdioRun(const std::string& path, const std::vector<std::string>& lines, bool perLine) {
  const auto start = Clock::now();
  FILE* out = std::fopen(path.c_str(), "ab");
  if (out == nullptr) std::exit(2);
  for (const std::string& line : lines) {
    std::fwrite(line.data(), 1, line.size(), out);
    if (perLine) std::fflush(out);
  }
  std::fclose(out);
  return SecondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  int reports = 2000, rounds = 7;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--reports") reports = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--rounds") rounds = std::max(3, std::atoi(argv[i + 1]));
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("config_report_bench." + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string target = (dir / "PRINTER.OUT").string();
  const std::string copy = (dir / "STDIO.OUT").string();

  std::vector<double> program, perLine, buffered;
  std::size_t bytes = 0, lines = 0;
  for (int round = 0; round < rounds; ++round) {
    std::filesystem::remove(target);
    program.push_back(ProgramRun(target, reports));
    const std::string written = bench::ReadWhole(target);
    const std::vector<std::string> split = bench::Lines(written);
    bytes = written.size();
    lines = split.size();
    std::filesystem::remove(copy);
    perLine.push_back(StdioRun(copy, split, true));
    std::filesystem::remove(copy);
    buffered.push_back(StdioRun(copy, split, false));
  }
  std::filesystem::remove_all(dir);

  std::vector<double> ratioLine, ratioBuffered;
  for (int i = 0; i < rounds; ++i) {
    ratioLine.push_back(program[i] / perLine[i]);
    ratioBuffered.push_back(program[i] / buffered[i]);
  }
  std::printf("configuration report to a file: target, %d reports a round, %d rounds\n", reports, rounds);
  std::printf("bytes written a round: %zu in %zu lines (%.1f bytes a report)\n", bytes, lines,
              static_cast<double>(bytes) / reports);
  std::printf("%-44s %s\n", "", "median     (range)");
  std::printf("%-44s %s\n", "qmlink report code, ms per report", bench::Figure(program, 1e3 / reports).c_str());
  std::printf("%-44s %s\n", "stdio, one write per line, ms per report", bench::Figure(perLine, 1e3 / reports).c_str());
  std::printf("%-44s %s\n", "stdio, buffered, ms per report", bench::Figure(buffered, 1e3 / reports).c_str());
  std::printf("%-44s %s\n", "qmlink / stdio one write per line", bench::Figure(ratioLine, 1).c_str());
  std::printf("%-44s %s\n", "qmlink / stdio buffered", bench::Figure(ratioBuffered, 1).c_str());
  return 0;
}

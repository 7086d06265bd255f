// The table of a whole data set printed to a pdf: target against the same
// report to a file: target.
//
//   pdf_report_bench [--rounds R] [--passes N]
//
// A data set of 65535 two-byte readings 10 s apart, its table with a period
// of 10 s (one reading a value), printed through the program's report code,
// output channel and printer port the way the output actions menu does. The
// pdf: side also turns the stream into page operations and draws them into
// the PDF file, which gets its final name at the close. A round runs N passes
// of each side, taking turns (the side that goes first turns from round to
// round), and keeps each side's fastest pass; the ratio is taken within the
// round. The table gives medians of the rounds and their ranges.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_table.h"
#include "printer_file_program.h"
#include "reports/analysis_reports.h"

namespace {

constexpr double kGoal = 3.0;  // pdf: / file:
constexpr int kIntervalTicks = 10;

double TableRun(const qm::DeviceMap& devices) {
  bench::PrinterFileProgram run(devices);
  bench::SweepingDataSet(run.p, kIntervalTicks);
  return run.print([](qm::Program& p) {
    p.report.reportTitle = "[ " + p.message(87) + " ]";
    qm::PrintTable(p);
  });
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 9, passes = 3;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--rounds") rounds = std::max(5, std::atoi(argv[i + 1]));
    if (option == "--passes") passes = std::max(1, std::atoi(argv[i + 1]));
  }
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("pdf_report_bench." + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "PRINTER.OUT").string();
  const fs::path pages = dir / "REPORTS";
  const qm::DeviceMap toFile = bench::FileTarget(file);
  qm::DeviceMap toPdf;
  toPdf.lpt[1] = "pdf:" + pages.string();

  std::vector<double> fileTimes, pdfTimes, ratios;
  std::uintmax_t pdfBytes = 0;
  for (int round = 0; round < rounds; ++round) {
    double fileBest = 1e9, pdfBest = 1e9;
    for (int pass = 0; pass < 2 * passes; ++pass) {
      if ((pass + round) % 2 == 0) {
        fs::remove(file);
        fileBest = std::min(fileBest, TableRun(toFile));
      } else {
        fs::remove_all(pages);
        pdfBest = std::min(pdfBest, TableRun(toPdf));
        for (const auto& entry : fs::directory_iterator(pages)) pdfBytes = entry.file_size();
      }
    }
    fileTimes.push_back(fileBest);
    pdfTimes.push_back(pdfBest);
    ratios.push_back(pdfBest / fileBest);
  }
  const std::string stream = bench::ReadWhole(file);
  fs::remove_all(dir);

  std::printf("table of 65535 readings 10 s apart, period 10 s (one reading a value), %zu bytes in %zu lines;\n"
              "%d rounds of %d passes a side taking turns, the fastest of each side; the PDF %ju bytes\n",
              stream.size(), bench::Lines(stream).size(), rounds, passes, pdfBytes);
  std::printf("%-32s %s\n", "", "median     (range)");
  std::printf("%-32s %s\n", "file: target, ms", bench::Figure(fileTimes, 1e3).c_str());
  std::printf("%-32s %s\n", "pdf: target, ms", bench::Figure(pdfTimes, 1e3).c_str());
  std::printf("%-32s %s  <= %.2f %s\n", "pdf: / file:", bench::Figure(ratios, 1).c_str(), kGoal,
              bench::SpreadOf(ratios).median <= kGoal ? "met" : "MISSED");
  return 0;
}

// The table of a whole data set printed to a pdf: target, beside the same
// report to a file: target and beside the printing system's text filter
// making a PDF of the same text.
//
//   pdf_report_bench [--rounds R] [--passes N] [--texttopdf PATH]
//
// A data set of 65535 two-byte readings 10 s apart, its table with a period
// of 10 s (one reading a value), printed through the program's report code,
// output channel and printer port the way the output actions menu does. The
// pdf: side also turns the stream into page operations and draws them into
// the PDF file, which gets its final name at the close. The peer is
// `texttopdf` of cups-filters (default /usr/lib/cups/filter/texttopdf), run
// as the printing system runs a filter, `texttopdf JOB USER TITLE COPIES
// OPTIONS FILE` with no options and its PDF on standard output, on the bytes
// the file: printer got; it is timed from its start to its end, and skipped
// with a line saying so when it is not installed. A round runs N passes of
// each side, taking turns (the side that goes first turns from round to
// round), and keeps each side's fastest pass; the ratios are taken within the
// round. The table gives medians of the rounds and their ranges.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_table.h"
#include "printer_file_program.h"
#include "reports/analysis_reports.h"

extern char** environ;

namespace {

constexpr double kGoal = 1.0;  // pdf: / texttopdf
constexpr int kIntervalTicks = 10;

double TableRun(const qm::DeviceMap& devices) {
  bench::PrinterFileProgram run(devices);
  bench::SweepingDataSet(run.p, kIntervalTicks);
  return run.print([](qm::Program& p) {
    p.report.reportTitle = "[ " + p.message(87) + " ]";
    qm::PrintTable(p);
  });
}

// One run of the filter on `text`, its PDF into `pdf`, with the bench's
// environment less any CHARSET, and `charset` ("CHARSET=...") when given; the
// seconds from its start to its end, or exits when it fails.
double PeerRun(const std::string& filter, const std::string& text, const std::string& pdf, const char* charset) {
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "CHARSET=", 8) != 0) env.push_back(*e);
  std::string charsetText = charset ? charset : "";
  if (charset) env.push_back(charsetText.data());
  env.push_back(nullptr);
  std::vector<std::string> args = {filter, "1", "bench", "table", "1", "", text};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, pdf.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = bench::Clock::now();
  pid_t pid = 0;
  const int error = posix_spawn(&pid, filter.c_str(), &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  if (error != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (spawn error %d, status %d)\n", filter.c_str(), error, status);
    std::exit(1);
  }
  return bench::SecondsSince(start);
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 9, passes = 3;
  std::string filter = "/usr/lib/cups/filter/texttopdf";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--rounds") rounds = std::max(5, std::atoi(argv[i + 1]));
    if (option == "--passes") passes = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--texttopdf") filter = argv[i + 1];
  }
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("pdf_report_bench." + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::string file = (dir / "PRINTER.OUT").string();
  const fs::path pages = dir / "REPORTS";
  const qm::DeviceMap toFile = bench::FileTarget(file);
  qm::DeviceMap toPdf;
  toPdf.lpt[1] = "pdf:" + pages.string();

  // The peer's text: what the file: printer got, made once before the rounds.
  TableRun(toFile);
  const std::string text = (dir / "TABLE.TXT").string(), peerPdf = (dir / "texttopdf.pdf").string();
  fs::copy_file(file, text);
  const bool peer = access(filter.c_str(), X_OK) == 0;
  // The filter without a CHARSET (its standard Courier, not embedded), and
  // as the printing system's scheduler runs it, with the UTF-8 character set
  // and a font it embeds.
  struct Peer {
    const char* name;
    const char* charset;
    std::vector<double> times, ratios;
    std::uintmax_t bytes = 0;
  };
  std::vector<Peer> peers;
  if (peer) peers = {{"texttopdf", nullptr, {}, {}}, {"texttopdf, CHARSET=utf-8", "CHARSET=utf-8", {}, {}}};

  std::vector<double> fileTimes, pdfTimes, fileRatios;
  std::uintmax_t pdfBytes = 0;
  const int sides = 2 + static_cast<int>(peers.size());
  for (int round = 0; round < rounds; ++round) {
    std::vector<double> best(static_cast<std::size_t>(sides), 1e9);
    for (int pass = 0; pass < passes; ++pass) {
      for (int turn = 0; turn < sides; ++turn) {
        const int side = (turn + round) % sides;
        double& fastest = best[static_cast<std::size_t>(side)];
        if (side == 0) {
          fs::remove(file);
          fastest = std::min(fastest, TableRun(toFile));
        } else if (side == 1) {
          fs::remove_all(pages);
          fastest = std::min(fastest, TableRun(toPdf));
          for (const auto& entry : fs::directory_iterator(pages)) pdfBytes = entry.file_size();
        } else {
          Peer& p = peers[static_cast<std::size_t>(side - 2)];
          fastest = std::min(fastest, PeerRun(filter, text, peerPdf, p.charset));
          p.bytes = fs::file_size(peerPdf);
        }
      }
    }
    fileTimes.push_back(best[0]);
    pdfTimes.push_back(best[1]);
    fileRatios.push_back(best[1] / best[0]);
    for (std::size_t i = 0; i < peers.size(); ++i) {
      peers[i].times.push_back(best[2 + i]);
      peers[i].ratios.push_back(best[1] / best[2 + i]);
    }
  }
  const std::string stream = bench::ReadWhole(file);
  fs::remove_all(dir);

  std::printf("table of 65535 readings 10 s apart, period 10 s (one reading a value), %zu bytes in %zu lines;\n"
              "%d rounds of %d passes a side taking turns, the fastest of each side\n",
              stream.size(), bench::Lines(stream).size(), rounds, passes);
  if (peer)
    std::printf("peer: %s JOB USER TITLE COPIES \"\" FILE on the file: printer's bytes, from its start to its end\n",
                filter.c_str());
  else
    std::printf("peer: texttopdf not installed at %s (cups-filters): skipped\n", filter.c_str());
  std::printf("%-32s %s\n", "", "median     (range)");
  std::printf("%-32s %s\n", "file: target, ms", bench::Figure(fileTimes, 1e3).c_str());
  std::printf("%-32s %s   PDF %ju bytes\n", "pdf: target, ms", bench::Figure(pdfTimes, 1e3).c_str(), pdfBytes);
  for (const Peer& p : peers)
    std::printf("%-32s %s   PDF %ju bytes\n", (std::string(p.name) + ", ms").c_str(),
                bench::Figure(p.times, 1e3).c_str(), p.bytes);
  std::printf("%-32s %s\n", "pdf: / file:", bench::Figure(fileRatios, 1).c_str());
  for (std::size_t i = 0; i < peers.size(); ++i) {
    const Peer& p = peers[i];
    if (i == 0)
      std::printf("%-32s %s  <= %.2f %s, PDF %s\n", ("pdf: / " + std::string(p.name)).c_str(),
                  bench::Figure(p.ratios, 1).c_str(), kGoal,
                  bench::SpreadOf(p.ratios).median <= kGoal ? "met" : "MISSED",
                  pdfBytes <= p.bytes ? "no larger" : "LARGER");
    else
      std::printf("%-32s %s\n", ("pdf: / " + std::string(p.name)).c_str(), bench::Figure(p.ratios, 1).c_str());
  }
  return 0;
}

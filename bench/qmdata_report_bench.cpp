// qmdata_report_bench: `qmdata report table` of a 65535-reading data file,
// each reading a cell, against a plain file write of the same bytes and
// against qmlink printing the same table to a pdf: target.
//
//   qmdata_report_bench [--rounds R] [--passes N] [--dir DIR] [--keep]
//
// --keep leaves the bench's directory (the data file, the setup, the outputs)
// for a closer look; its name goes to standard error.
//
// The data file: 65535 two-byte readings 10 s apart sweeping the scale, one
// in 997 over range, as report_bench and pdf_report_bench print them; the
// table's period is the interval, 10 s, over the whole span. Every side is a
// process of its own, timed from its start to its end.
//
// The printer bytes: `qmdata report table FILE --period 0:0:10 -o x.prn`
// beside plain_file_write making the made bytes a new file the way qmdata
// does (read whole, one write, fsync, a link to the name, the directory
// flushed) and, for information, the same without fsync.
//
// The PDF: `qmdata report ... -o x.pdf` beside qmlink in a process of its own
// (this program with --qmlink-pass): the program run on the platform fakes
// (its files read from the setup into memory, the keys scripted as an
// operator types them) with the real printer port, the file loaded by name,
// the output actions menu's table with the same period and span to a pdf:
// target. Its printer run is timed from the port's opening to its close (the
// PDF has its name); a later run in the bench's own process, with fontconfig
// and cairo warm, is shown too. Then where the PDF's time goes: the same
// bytes drawn in a process of their own, handed to the pages whole (as qmdata
// does) and in the printer channel's pieces of 4 KiB (as the pdf: target
// gets them), with each process's page faults.
//
// Before the rounds the bench checks that qmdata's bytes are qmlink's file:
// stream and that the two PDFs have the same pages. A round runs N passes of
// each side, taking turns (the side that goes first turns from round to
// round), and keeps each side's fastest pass; the ratios are taken within the
// round. The table gives medians of the rounds and their ranges. Goals: the
// .prn at most 2 x the plain write; the PDF at most 1 x qmlink's process
// (start, load, print: the same work from the same file).
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench_table.h"
#include "config/setup_files.h"
#include "data/data_file.h"
#include "platform/linux/pdf_pages.h"
#include "platform/page_stream.h"
#include "printer_file_program.h"
#include "shell/program_run.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kPrnGoal = 2.0;  // qmdata .prn / plain write
constexpr double kPdfGoal = 1.0;  // qmdata .pdf / qmlink's process printing it to pdf:
constexpr int kIntervalTicks = 10;
const char* const kPeriod = "0:0:10";      // the interval: every reading a cell
const char* const kWholeTime = "182:2:30";  // 65535 readings x 10 s, the span's end qmlink is given

// A pass's seconds: the wall time (qmlink: its printer run), the CPU of a
// process; qmlink's whole run, and the wall time of its process.
struct Run {
  double wall = 0, cpu = 0, whole = 0, process = 0;
  double faults = 0;  // a process's minor page faults
};

// `argv` as a process of its own, standard input /dev/null, standard output
// to `output`, standard error to `errors`; its wall and CPU seconds, or exits
// when it fails.
Run Spawned(const std::vector<std::string>& args, const std::string& errors, const char* output = "/dev/null") {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = bench::Clock::now();
  pid_t pid = 0;
  const int error = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  if (error != 0 || wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "%s failed (spawn error %d, status %d):\n%s", argv[0], error, status,
                 bench::ReadWhole(errors).c_str());
    std::exit(1);
  }
  Run r;
  r.wall = bench::SecondsSince(start);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
  r.cpu = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  r.faults = static_cast<double>(usage.ru_minflt);
  return r;
}

// The real printer port, with the moments of its opening and its close.
class TimedPrinter : public qm::PrinterPort {
 public:
  explicit TimedPrinter(const qm::DeviceMap& devices) : inner_(devices) {}
  void open(const std::string& portName, const qm::PrintRun& run) override {
    opened = bench::Clock::now();
    inner_.open(portName, run);
  }
  void write(std::string_view bytes) override { inner_.write(bytes); }
  void close() override {
    inner_.close();
    closed = bench::Clock::now();
  }
  bool isOpen() const override { return inner_.isOpen(); }
  bool runBeginsNewPaper() const override { return inner_.runBeginsNewPaper(); }
  std::string madeFile() const override { return inner_.madeFile(); }
  std::string madeFileShown() const override { return inner_.madeFileShown(); }
  void removeLeftovers() override { inner_.removeLeftovers(); }

  bench::Clock::time_point opened{}, closed{};

 private:
  qm::host::LinuxPrinter inner_;
};

// What qmlink is given: the working directory's files (the installation's
// and DATA\BENCH.DAT) and the keys that load the file and print its table.
struct QmlinkInput {
  std::map<std::string, std::string> files;
  std::string keys;
};

QmlinkInput QmlinkInputFor(const fs::path& setup, const std::string& dataFile) {
  QmlinkInput in;
  for (const auto& e : fs::directory_iterator(setup))
    if (e.is_regular_file()) in.files[e.path().filename().string()] = bench::ReadWhole(e.path().string());
  in.files["DATA\\BENCH.DAT"] = dataFile;
  qm::PrinterSetup printer;
  int count = 0;
  qm::ParsePrinterSetup(in.files["SETUP.PRN"], printer, count);
  const std::string condensed = printer.condensedOnCode.empty() ? "" : "n";
  // The start-up questions, load BENCH, output to the printer, the table with
  // its period and the whole span, out of the output menu.
  in.keys = std::string("\r\r\r2BENCH\r2") + condensed + "\r2" + kPeriod + "\r\r" + kWholeTime + "\r9";
  return in;
}

struct QmlinkRun {
  double print = 0, whole = 0;
};

// qmlink from its start until the keys run out, printing to `devices`' LPT1.
QmlinkRun RunQmlink(const QmlinkInput& in, const qm::DeviceMap& devices) {
  qm::fake::FakePlatform fakes;
  fakes.files.files = in.files;
  fakes.files.directories.insert("DATA");
  TimedPrinter printer(devices);
  qm::Platform platform{fakes.display, fakes.keys,   fakes.clock, fakes.files,
                        fakes.speaker, fakes.shell, printer,     fakes.serial};
  qm::Program p{platform};
  fakes.keys.press(in.keys);
  const auto start = bench::Clock::now();
  try {
    qm::RunProgram(p);
  } catch (const qm::fake::ScriptExhausted&) {
  }
  QmlinkRun r;
  r.whole = bench::SecondsSince(start);
  if (printer.closed <= printer.opened) {
    std::fprintf(stderr, "qmlink did not print\n");
    std::exit(1);
  }
  r.print = std::chrono::duration<double>(printer.closed - printer.opened).count();
  return r;
}

// The 65535 readings as a data file.
std::string DataFile() {
  bench::PrinterFileProgram run(std::string("/dev/null"));
  bench::SweepingDataSet(run.p, kIntervalTicks);
  qm::DataSet& d = run.p.data;
  d.transferDate = "12-20-2026";
  d.transferTime = "08:00:00";
  d.idText1 = "BENCH";
  return qm::FormatDataFile(d);
}

// The pages of a PDF, counted by their page objects.
int PdfPages(const std::string& pdf) {
  int pages = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (at + 11 >= pdf.size() || pdf[at + 11] != 's') ++pages;
  return pages;
}

std::string OnlyFileIn(const fs::path& dir) {
  for (const auto& e : fs::directory_iterator(dir)) return bench::ReadWhole(e.path().string());
  return {};
}

// A side of a measure: a pass, and the fastest pass of each round.
struct Side {
  const char* name;
  std::function<Run()> pass;
  std::vector<Run> best;  // per round
  double Run::*fastestBy = &Run::wall;
};

void Rounds(std::vector<Side>& sides, int rounds, int passes) {
  const int n = static_cast<int>(sides.size());
  for (int round = 0; round < rounds; ++round) {
    std::vector<Run> best(sides.size(), Run{1e9, 0, 1e9, 1e9});
    for (int pass = 0; pass < passes; ++pass)
      for (int turn = 0; turn < n; ++turn) {
        const auto s = static_cast<std::size_t>((turn + round) % n);
        const Run r = sides[s].pass();
        if (r.*sides[s].fastestBy < best[s].*sides[s].fastestBy) best[s] = r;
      }
    std::fprintf(stderr, "round %d:", round + 1);
    for (std::size_t s = 0; s < sides.size(); ++s) {
      sides[s].best.push_back(best[s]);
      std::fprintf(stderr, "  %s %.1f ms", sides[s].name, best[s].*sides[s].fastestBy * 1e3);
    }
    std::fprintf(stderr, "\n");
  }
}

std::vector<double> Ratios(const Side& a, const Side& b, double Run::*figure) {
  std::vector<double> v;
  for (std::size_t i = 0; i < a.best.size(); ++i) v.push_back(a.best[i].*figure / (b.best[i].*figure));
  return v;
}

std::vector<double> Figures(const Side& s, double Run::*figure, double scale) {
  std::vector<double> v;
  for (const Run& r : s.best) v.push_back(r.*figure * scale);
  return v;
}

}  // namespace

// The printer bytes drawn as PDF pages into `path` in this process, handed
// to the page stream in pieces of `piece` bytes (all at once when 0), each
// piece's operations drawn before the next; the seconds, and the most
// operations held at once.
struct Drawing {
  double seconds = 0;
  std::size_t operations = 0;
};
Drawing Drawn(const std::string& bytes, std::size_t piece, const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = bench::Clock::now();
  Drawing d;
  {
    qm::host::PdfPages pages(fd, qm::DeviceMap::Paper::A4, 10);
    qm::PageStream stream(qm::host::PdfPages::kLinesPerPage, qm::host::PdfPages::kWidthInches);
    std::vector<qm::PageOperation> operations;
    const std::size_t step = piece ? piece : bytes.size();
    for (std::size_t at = 0; at < bytes.size(); at += step) {
      operations.clear();
      stream.feed(std::string_view(bytes).substr(at, step), operations);
      d.operations = std::max(d.operations, operations.size());
      pages.draw(operations);
    }
    operations.clear();
    stream.finish(operations);
    pages.draw(operations);
    pages.finish();
  }
  fsync(fd);
  close(fd);
  d.seconds = bench::SecondsSince(start);
  return d;
}

// A drawing in a process of its own: the seconds and the operations held on
// standard output.
int DrawPass(const std::string& piece, const std::string& bytes, const std::string& pdf) {
  const Drawing d = Drawn(bench::ReadWhole(bytes), static_cast<std::size_t>(std::stoul(piece)), pdf);
  std::printf("%.9f %zu\n", d.seconds, d.operations);
  return 0;
}

// One qmlink run in this process, its printer run's and whole run's seconds on standard output.
int QmlinkPass(const std::string& setup, const std::string& data, const std::string& reports) {
  qm::DeviceMap toPdf;
  toPdf.lpt[1] = "pdf:" + reports;
  const QmlinkRun r = RunQmlink(QmlinkInputFor(setup, bench::ReadWhole(data)), toPdf);
  std::printf("%.9f %.9f\n", r.print, r.whole);
  return 0;
}

int main(int argc, char** argv) {
  if (argc == 5 && std::strcmp(argv[1], "--qmlink-pass") == 0) return QmlinkPass(argv[2], argv[3], argv[4]);
  if (argc == 5 && std::strcmp(argv[1], "--draw-pass") == 0) return DrawPass(argv[2], argv[3], argv[4]);
  int rounds = 15, passes = 5;
  fs::path base = fs::temp_directory_path();
  bool keep = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool value = i + 1 < argc;
    if (option == "--keep") keep = true;
    if (option == "--rounds" && value) rounds = std::max(5, std::atoi(argv[++i]));
    if (option == "--passes" && value) passes = std::max(1, std::atoi(argv[++i]));
    if (option == "--dir" && value) base = argv[++i];
  }
  const fs::path dir = fs::absolute(base) / ("qmdata_report_bench." + std::to_string(getpid()));
  const fs::path setup = dir / "setup", data = dir / "BENCH.DAT", out = dir / "out", reports = dir / "REPORTS";
  fs::create_directories(setup);
  fs::create_directories(out);
  for (const auto& e : fs::directory_iterator(QM_INSTALL_DIR))
    if (e.is_regular_file()) fs::copy_file(e.path(), setup / e.path().filename());
  const std::string dataFile = DataFile();
  std::ofstream(data, std::ios::binary) << dataFile;
  const std::string errors = (dir / "stderr").string(), passOutput = (dir / "pass.out").string();
  const std::string prn = (out / "x.prn").string(), pdf = (out / "x.pdf").string();
  const std::string made = (dir / "MADE.prn").string(), copy = (out / "copy.prn").string();
  const std::vector<std::string> qmdata = {QMDATA_BINARY, "report", "table",        data.string(), "--period",
                                           kPeriod,       "--setup", setup.string(), "-o"};
  const auto qmdataTo = [&](const std::string& target) {
    std::vector<std::string> args = qmdata;
    args.push_back(target);
    fs::remove(target);
    return Spawned(args, errors);
  };
  const auto plainWrite = [&](bool sync) {
    fs::remove(copy);
    if (sync) return Spawned({PLAIN_WRITE_BINARY, made, copy}, errors);
    return Spawned({PLAIN_WRITE_BINARY, "--no-sync", made, copy}, errors);
  };
  // qmlink's run in a process of its own: its first printer run, as after a start.
  const auto qmlinkOwnProcess = [&] {
    fs::remove_all(reports);
    Run r = Spawned({"/proc/self/exe", "--qmlink-pass", setup.string(), data.string(), reports.string()}, errors,
                    passOutput.c_str());
    r.process = r.wall;
    if (std::sscanf(bench::ReadWhole(passOutput).c_str(), "%lf %lf", &r.wall, &r.whole) != 2) {
      std::fprintf(stderr, "the qmlink pass said nothing\n");
      std::exit(1);
    }
    return r;
  };
  qm::DeviceMap toPdf;
  toPdf.lpt[1] = "pdf:" + reports.string();
  const QmlinkInput input = QmlinkInputFor(setup, dataFile);
  // qmlink's later runs in this process: fontconfig and cairo's caches already warm.
  const auto qmlinkAgain = [&] {
    fs::remove_all(reports);
    const QmlinkRun r = RunQmlink(input, toPdf);
    return Run{r.print, 0, r.whole, 0};
  };

  // Like for like: qmdata's bytes are qmlink's file: stream, the PDFs have the same pages.
  const std::string stream = (dir / "PRINTER.OUT").string();
  RunQmlink(input, bench::FileTarget(stream));
  const std::string qmlinkBytes = bench::ReadWhole(stream);
  qmdataTo(prn);
  const std::string qmdataBytes = bench::ReadWhole(prn);
  fs::copy_file(prn, made);
  qmlinkAgain();
  const std::string qmlinkPdf = OnlyFileIn(reports);
  qmdataTo(pdf);
  const std::string qmdataPdf = bench::ReadWhole(pdf);
  const bool sameBytes = qmdataBytes == qmlinkBytes;
  const bool samePages = PdfPages(qmdataPdf) == PdfPages(qmlinkPdf) && PdfPages(qmlinkPdf) > 0;

  std::vector<Side> prnSides = {{"qmdata .prn", [&] { return qmdataTo(prn); }, {}},
                                {"plain write", [&] { return plainWrite(true); }, {}},
                                {"plain, no fsync", [&] { return plainWrite(false); }, {}}};
  std::vector<Side> pdfSides = {{"qmdata .pdf", [&] { return qmdataTo(pdf); }, {}},
                                {"qmlink pdf:, own process", qmlinkOwnProcess, {}, &Run::process},
                                {"qmlink pdf:, again", qmlinkAgain, {}}};
  // Where the PDF's time goes: the same bytes drawn in a process of their
  // own, whole as qmdata hands them to the pages, and in the printer
  // channel's pieces of 4 KiB as the pdf: target gets them.
  const std::string drawn = (dir / "drawn.pdf").string();
  std::size_t held[2] = {0, 0};
  const auto drawPass = [&](int side) {
    Run r = Spawned({"/proc/self/exe", "--draw-pass", side ? "4096" : "0", made, drawn}, errors, passOutput.c_str());
    r.process = r.wall;
    if (std::sscanf(bench::ReadWhole(passOutput).c_str(), "%lf %zu", &r.wall, &held[side]) != 2) {
      std::fprintf(stderr, "the drawing pass said nothing\n");
      std::exit(1);
    }
    return r;
  };
  std::vector<Side> drawSides = {{"drawn whole", [&] { return drawPass(0); }, {}},
                                 {"drawn in 4 KiB pieces", [&] { return drawPass(1); }, {}}};
  Rounds(prnSides, rounds, passes);
  Rounds(pdfSides, rounds, passes);
  Rounds(drawSides, rounds, passes);
  if (keep)
    std::fprintf(stderr, "kept: %s\n", dir.string().c_str());
  else
    fs::remove_all(dir);

  std::printf("qmdata report table of 65535 readings 10 s apart, --period %s (one reading a cell), the whole span;\n"
              "%d rounds of %d passes a side taking turns, the fastest of each side\n",
              kPeriod, rounds, passes);
  std::printf("printer bytes: qmdata %zu, qmlink's file: stream %zu: %s\n", qmdataBytes.size(), qmlinkBytes.size(),
              sameBytes ? "the same" : "DIFFERENT");
  std::printf("PDF: qmdata %zu bytes, %d pages; qmlink's pdf: %zu bytes, %d pages: %s\n\n", qmdataPdf.size(),
              PdfPages(qmdataPdf), qmlinkPdf.size(), PdfPages(qmlinkPdf), samePages ? "the same pages" : "DIFFERENT");
  const Side &q = prnSides[0], &plain = prnSides[1], &noSync = prnSides[2];
  const Side &qp = pdfSides[0], &fresh = pdfSides[1], &again = pdfSides[2];
  const int w = 46;
  const auto row = [&](const char* name, const std::vector<double>& v, const char* format, double goal = 0) {
    bench::Row(name, bench::SpreadOf(v), format, goal, w);
  };
  std::printf("  %-*s %9s  [range of the rounds]\n", w, "figure (wall time of the process unless said)", "median");
  row("qmdata report -o x.prn, ms", Figures(q, &Run::wall, 1e3), "%.2f");
  row("plain write (one write, fsync), ms", Figures(plain, &Run::wall, 1e3), "%.2f");
  row("plain write, no fsync, ms", Figures(noSync, &Run::wall, 1e3), "%.2f");
  row("qmdata .prn / plain write", Ratios(q, plain, &Run::wall), "%.2f", kPrnGoal);
  row("qmdata .prn / plain write, no fsync", Ratios(q, noSync, &Run::wall), "%.2f");
  row("CPU ms: qmdata .prn", Figures(q, &Run::cpu, 1e3), "%.2f");
  row("CPU ms: plain write", Figures(plain, &Run::cpu, 1e3), "%.2f");
  std::printf("\n");
  row("qmdata report -o x.pdf, ms", Figures(qp, &Run::wall, 1e3), "%.1f");
  row("qmlink's process: start, load, print, end, ms", Figures(fresh, &Run::process, 1e3), "%.1f");
  row("  in it: RunProgram, load and print, ms", Figures(fresh, &Run::whole, 1e3), "%.1f");
  row("  in it: the pdf: printer run, ms", Figures(fresh, &Run::wall, 1e3), "%.1f");
  row("qmlink's printer run again in one process, ms", Figures(again, &Run::wall, 1e3), "%.1f");
  std::vector<double> toWhole, toProcess;
  for (std::size_t i = 0; i < qp.best.size(); ++i) {
    toWhole.push_back(qp.best[i].wall / fresh.best[i].whole);
    toProcess.push_back(qp.best[i].wall / fresh.best[i].process);
  }
  row("qmdata .pdf / qmlink's process", toProcess, "%.3f", kPdfGoal);
  row("qmdata .pdf / qmlink's RunProgram", toWhole, "%.3f");
  row("qmdata .pdf / qmlink's printer run", Ratios(qp, fresh, &Run::wall), "%.3f");
  row("qmdata .pdf / qmlink's printer run, again", Ratios(qp, again, &Run::wall), "%.3f");
  row("CPU ms: qmdata .pdf", Figures(qp, &Run::cpu, 1e3), "%.1f");
  row("CPU ms: qmlink's process", Figures(fresh, &Run::cpu, 1e3), "%.1f");
  row("page faults: qmdata .pdf", Figures(qp, &Run::faults, 1), "%.0f");
  row("page faults: qmlink's process", Figures(fresh, &Run::faults, 1), "%.0f");
  std::printf("\n  the .prn bytes drawn as PDF pages, each drawing a process of its own:\n");
  char name[96];
  std::snprintf(name, sizeof name, "fed whole (%zu operations held), ms", held[0]);
  row(name, Figures(drawSides[0], &Run::wall, 1e3), "%.1f");
  std::snprintf(name, sizeof name, "fed in 4 KiB pieces (%zu held), ms", held[1]);
  row(name, Figures(drawSides[1], &Run::wall, 1e3), "%.1f");
  row("whole / pieces", Ratios(drawSides[0], drawSides[1], &Run::wall), "%.3f");
  row("page faults: fed whole", Figures(drawSides[0], &Run::faults, 1), "%.0f");
  row("page faults: fed in pieces", Figures(drawSides[1], &Run::faults, 1), "%.0f");
  return sameBytes && samePages ? 0 : 1;
}

/*
 * Declares the command line with CLI11, runs the one subcommand chosen, and turns failures into an
 * exit status. For info, csv and plot, FileRun::each reads the inputs one by one, so that a bad
 * file is reported and the rest still run; csv and plot also apply the offset and work out the
 * first reading's moment. Files are written through WriteNewFile, which read and report receive as
 * a callback carrying their own --force. A UsageError passes through FileRun::each up to
 * RunCommand and gives status 2, other reported failures give 1.
 */
#include "qmdata/commands.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <functional>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "platform/linux/host_files.h"
#include "platform/linux/signals.h"
#include "platform/runtime_error.h"
#include "qmdata/civil_time.h"
#include "qmdata/csv_output.h"
#include "qmdata/info_output.h"
#include "qmdata/input_files.h"
#include "qmdata/live_command.h"
#include "qmdata/plot_curves.h"
#include "qmdata/plain_forms.h"
#include "qmdata/plot_output.h"
#include "qmdata/read_command.h"
#include "qmdata/report_command.h"

namespace qmdata {
namespace {

constexpr int kFileFailed = 1;
constexpr int kUsage = 2;

// A type of its own, so that FileRun::each can tell a wrong command line, which ends the run, from
// a file that failed, which does not.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A message on standard error; a name with a line end stays on its line.
void Say(std::string_view line) { std::cerr << "qmdata: " << EscapedControls(line) << "\n"; }

// -o - is standard output, as leaving -o out is.
bool ToStandardOutput(const std::string& output) { return output.empty() || output == "-"; }

// What every subcommand takes.
struct CommonOptions {
  std::vector<std::string> files;
  std::string output;  // empty: standard output
  bool force = false;
  std::optional<std::string> setup;
};

// How the readings are put on the civil clock, and the offset.
struct ReadingOptions {
  std::string start;
  bool endedAtTransfer = false;
  std::string offset;
};

// A decimal number up to `highest` and from `lowest` (or above it, when
// `lowestTaken` is false), refused in plain words rather than CLI11's range.
CLI::Validator DecimalWithin(double lowest, bool lowestTaken, double highest, std::string words, std::string name) {
  return CLI::Validator(
      [=](std::string& text) {
        double value = 0;
        const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
        // The end pointer must reach the end of the text, so "5s" is refused. An infinity is above
        // `highest`, and a NaN fails both comparisons.
        const bool taken = r.ec == std::errc() && r.ptr == text.data() + text.size() &&
                           (lowestTaken ? value >= lowest : value > lowest) && value <= highest;
        // To CLI11 an empty string means the value is accepted; other text is the error it shows.
        return taken ? std::string() : "not " + words + ": " + text;
      },
      name);
}

// The pause --wait gives the operator: from 0 to far beyond any use.
CLI::Validator WaitSeconds() { return DecimalWithin(0, true, 1e9, "seconds from 0 to 1000000000", "SECONDS"); }

// Adds the options of an exchange with the instrument that read and live share.
void AddPortOptions(CLI::App& c, std::string& port, std::optional<std::string>& setup, std::optional<int>& baud) {
  c.add_option("--port", port, "COM1 to COM9 as QMLINK.CFG maps it, or a device path")->required();
  c.add_option("--setup", setup, "the qmlink working directory (SETUP.PGM, QMLINK.CFG)");
  c.add_option("--baud", baud, "the line speed instead of the setup's")->check(CLI::PositiveNumber);
}

void AddCommon(CLI::App& c, CommonOptions& o) {
  c.add_option("files", o.files, "data (.DAT) or export (.EXP) files; - reads standard input")->required();
  c.add_option("-o,--output", o.output, "the file or directory to write instead of standard output (-)");
  c.add_flag("--force", o.force, "replace an existing file");
  c.add_option("--setup", o.setup, "the qmlink working directory whose SETUP.PGM names the quantities");
}

void AddReadingOptions(CLI::App& c, ReadingOptions& r) {
  auto* start = c.add_option("--start", r.start,
                             "the first reading's moment, 2026-12-20T08:00:00 on the local clock, or with Z or +01:00");
  auto* ended = c.add_flag("--ended-at-transfer", r.endedAtTransfer,
                           "take the transfer's date and time as the last reading's moment");
  // CLI11 refuses the two together, so FirstReadingUtc need not weigh one against the other.
  start->excludes(ended);
  c.add_option("--offset", r.offset, "an offset in display units added to every reading");
}

// Reports a file's failure and carries on with the next.
class FileRun {
 public:
  // Runs `work` on each path in order. The status is only ever set to failed here, so a later
  // success does not hide an earlier failure. Callers also pass a list of just the output path,
  // which gives a failed write the same message and status as a failed input.
  template <typename Work>
  void each(const std::vector<std::string>& files, Work work) {
    for (const std::string& path : files) {
      try {
        work(path);
      } catch (const UsageError&) {
        throw;
      } catch (...) {
        Say(FailureLine(path, std::current_exception()));
        status_ = kFileFailed;
      }
    }
  }
  void failed() { status_ = kFileFailed; }
  int status() const { return status_; }

 private:
  int status_ = 0;
};

std::optional<double> OffsetValue(const std::string& text) {
  if (text.empty()) return std::nullopt;
  double v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // The whole text must be a number. std::from_chars takes no leading plus, so "+0.5" is refused
  // while "0.5" and "-0.5" pass.
  if (r.ec != std::errc() || r.ptr != text.data() + text.size()) throw UsageError("--offset: not a number: " + text);
  return v;
}

// The offset applied as the offset screen applies it.
void ApplyOffsetTo(InputFile& f, std::optional<double> offset) {
  if (!offset) return;
  try {
    qm::ApplyOffset(f.file.data, *offset);
  } catch (const qm::RunTimeError& e) {
    // Only an overflow is reworded as a fault of this offset with this file; other run-time errors
    // go on unchanged.
    if (e.number != qm::kOverflow) throw;
    throw qm::host::HostFileError(f.path + ": the offset would carry a reading beyond the instrument's range");
  }
}

// The first reading's moment in UTC: --start by its offset or on the local
// clock, or the transfer's date and time on the local clock less the readings'
// span.
std::optional<double> FirstReadingUtc(const ReadingOptions& r, const qm::DataSet& d, const std::string& path) {
  // Both dereferencing the parsed text and relying on a result need CheckStart to have passed
  // first; Csv and Plot call it before they read a file.
  if (!r.start.empty()) return GivenMomentUtc(*ParseGivenMoment(r.start));
  if (!r.endedAtTransfer) return std::nullopt;
  const auto transfer = TransferMoment(d.transferDate, d.transferTime);
  if (!transfer) throw qm::host::HostFileError(path + ": the file holds no transfer date and time");
  // A transfer in the hour the clocks skip: the clock had not yet gone forward.
  const auto transferUtc = LocalToUtc(*transfer);
  // Takes the offset of the day before. Where the clocks go from +01:00 to +02:00 at 02:00, a
  // transfer at 02:30 becomes 01:30 UTC, which the new clock shows as 03:30.
  const double utc = transferUtc ? *transferUtc : *transfer - static_cast<double>(LocalOffsetAt(*transfer - 86400));
  // The span runs from the first reading to the last: last index 100 at 50 ticks each and 5 ticks
  // a second gives 1000 s. A negative last index counts as 0, and a tick rate of 0 gives no span
  // instead of a division by zero.
  const double lastSeconds = d.ticksPerSecond ? static_cast<double>(std::max(d.lastReadingIndex, 0)) *
                                                    d.intervalTicks / d.ticksPerSecond
                                              : 0;
  return utc - lastSeconds;
}

// The plot's axis stays on the local clock of the first reading.
std::optional<double> FirstReadingLocal(const ReadingOptions& r, const qm::DataSet& d, const std::string& path) {
  const auto utc = FirstReadingUtc(r, d, path);
  if (!utc) return std::nullopt;
  // One offset serves the whole series here, while the CSV rows look up theirs one by one.
  return *utc + static_cast<double>(LocalOffsetAt(*utc));
}

void CheckStart(const ReadingOptions& r) {
  if (r.start.empty()) return;
  const auto given = ParseGivenMoment(r.start);
  if (!given)
    throw UsageError("--start: not a date and time such as 2026-12-20T08:00:00 or 2026-12-20T08:00:00+01:00: " +
                     r.start);
  // Only a time without an offset can fail here, because one with an offset is converted by plain
  // subtraction.
  if (!GivenMomentUtc(*given))
    throw UsageError("--start: " + r.start + " is skipped by the local clock going forward; give its offset");
}

// A FIFO, socket, device or directory under the name stays what it is, --force or not.
void CheckReplaceable(const std::string& target) {
  if (const auto why = qm::host::WhyNotReplaceable(target)) throw qm::host::HostFileError(target + ": " + *why);
}

// A new file at `target` written by `fill`, refused when the name is taken without --force.
template <typename Fill>
void WriteNewFile(const std::string& target, bool force, Fill fill) {
  // Comes before the test for an existing name, so that a directory, for one, is refused for what
  // it is and not with the advice to use --force.
  CheckReplaceable(target);
  // Tested before `fill` runs, so that no content is made for a name that is already taken.
  if (!force && qm::host::Exists(target))
    throw qm::host::HostFileError(target + ": exists already (--force replaces it)");
  qm::host::NewFile file(target);
  fill(file);
  // Looked at again: the name may have been given to something else while the content was made.
  CheckReplaceable(target);
  // Reached only when `fill` returned normally; if it throws, the target's name is not given to
  // the unfinished content.
  file.place(force);
}

// Standard input gives its content once.
void CheckFiles(const std::vector<std::string>& files) {
  // A second read would find the input already used up, so this is refused before the first file
  // is read.
  if (std::count(files.begin(), files.end(), kStandardInput) > 1)
    throw UsageError("- (standard input) can be given only once");
}

int Info(const CommonOptions& o, bool json, SetupWordsCache& setups) {
  CheckFiles(o.files);
  FileRun run;
  std::string all;
  bool first = true;
  run.each(o.files, [&](const std::string& path) {
    const InputFile f = ReadInputFile(path, setups);
    if (json) {
      all += InfoJson(f);
    } else {
      // `first` is cleared only after a file was read and formatted, so a failed first file does
      // not leave a blank line at the top. JSON objects get no blank line between them.
      if (!first) all += "\n";
      all += InfoText(f);
    }
    first = false;
  });
  // The blocks are gathered and written in one go after the last input, so failure messages for
  // inputs come before the output.
  if (ToStandardOutput(o.output)) {
    qm::host::WriteStandardOutput(all);
  } else {
    run.each({o.output}, [&](const std::string& target) {
      WriteNewFile(target, o.force, [&](qm::host::NewFile& file) { file.write(all); });
    });
  }
  return run.status();
}

// How csv writes its fields, and whether several files go into one.
struct CsvChoices {
  std::string delimiter;
  bool decimalComma = false, utc = false, merge = false;
};

CsvForm FormOf(const CsvChoices& c) {
  CsvForm form;
  // An explicit delimiter wins over the one --decimal-comma implies. Giving "," together with
  // --decimal-comma still works, since AppendCsvField then puts 12,5 in quotes.
  if (!c.delimiter.empty()) {
    if (const auto why = DelimiterFault(c.delimiter)) throw UsageError("--delimiter \"" + c.delimiter + "\": " + *why);
    form.delimiter = c.delimiter[0];
  } else if (c.decimalComma) {
    // Spreadsheets of the locales that write 12,5 separate their fields with ';'.
    form.delimiter = ';';
  }
  form.decimalComma = c.decimalComma;
  form.utc = c.utc;
  form.fileColumn = c.merge;
  return form;
}

// Every file's rows in one CSV, in the order the files are given.
int MergedCsv(const CommonOptions& o, const ReadingOptions& r, const CsvForm& form, SetupWordsCache& setups) {
  if (!ToStandardOutput(o.output) && qm::host::IsDirectory(o.output))
    throw UsageError("csv --merge writes one file: -o FILE or standard output, not a directory");
  const auto offset = OffsetValue(r.offset);
  FileRun run;
  struct Read {
    InputFile f;
    std::optional<double> firstUtc;
  };
  // Holds every data set in memory until the last one is read, so the output is not begun while
  // inputs may still fail.
  std::vector<Read> inputs;
  run.each(o.files, [&](const std::string& path) {
    InputFile f = ReadInputFile(path, setups);
    ApplyOffsetTo(f, offset);
    const auto firstUtc = FirstReadingUtc(r, f.file.data, path);
    inputs.push_back({std::move(f), firstUtc});
  });
  // With no readable file there is nothing to merge, and not even a header is written; the
  // failures have been reported already.
  if (inputs.empty()) return kFileFailed;
  const auto write = [&](const ByteSink& sink) {
    // The header takes the time column from the options, the rows from firstUtc. The two agree
    // because, with either option given, FirstReadingUtc returns a value or throws, and a file
    // that throws is not in `inputs`.
    sink(CsvHeader(form, !r.start.empty() || r.endedAtTransfer));
    for (const Read& in : inputs) WriteCsvRows(in.f.file.data, in.firstUtc, form, in.f.path, sink);
  };
  if (ToStandardOutput(o.output)) {
    write(qm::host::WriteStandardOutput);
  } else {
    run.each({o.output}, [&](const std::string& target) {
      WriteNewFile(target, o.force, [&](qm::host::NewFile& file) { write([&](std::string_view b) { file.write(b); }); });
    });
  }
  return run.status();
}

int Csv(const CommonOptions& o, const ReadingOptions& r, const CsvChoices& c, SetupWordsCache& setups) {
  CheckFiles(o.files);
  const CsvForm form = FormOf(c);
  CheckStart(r);
  if (c.merge) return MergedCsv(o, r, form, setups);
  // The test for standard output comes first, so that "-" or an empty name is not looked up as a
  // directory.
  const bool toDirectory = !ToStandardOutput(o.output) && qm::host::IsDirectory(o.output);
  // Each CSV has its own header, so several cannot share one file or standard output unless
  // --merge makes them one table.
  if (o.files.size() > 1 && !toDirectory)
    throw UsageError("csv of several files needs -o DIR (one NAME.csv each) or --merge (one CSV)");
  const auto offset = OffsetValue(r.offset);
  FileRun run;
  run.each(o.files, [&](const std::string& path) {
    // A file is read, shifted, dated and written before the next is read, so only one data set is
    // held at a time, unlike in MergedCsv.
    InputFile f = ReadInputFile(path, setups);
    ApplyOffsetTo(f, offset);
    const auto firstUtc = FirstReadingUtc(r, f.file.data, path);
    if (ToStandardOutput(o.output)) {
      WriteCsv(f.file.data, firstUtc, form, qm::host::WriteStandardOutput);
      return;
    }
    const std::string target = toDirectory ? o.output + "/" + f.name + ".csv" : o.output;
    WriteNewFile(target, o.force, [&](qm::host::NewFile& file) {
      WriteCsv(f.file.data, firstUtc, form, [&](std::string_view bytes) { file.write(bytes); });
    });
  });
  return run.status();
}

PlotFormat FormatOf(const std::string& path) {
  // Takes what follows the last dot, in lower case: "Run.PNG" is a PNG. A name without a dot has
  // an empty ending and is refused, as is "out.d/plot", whose ending would be "d/plot".
  const auto dot = path.rfind('.');
  std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
  // std::tolower is undefined for negative values, which a plain char above 127 can have, hence
  // the cast to unsigned char first.
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (ext == "png") return PlotFormat::Png;
  if (ext == "svg") return PlotFormat::Svg;
  if (ext == "pdf") return PlotFormat::Pdf;
  throw UsageError("-o " + path + ": a plot is a .png, .svg or .pdf file");
}

struct PlotChoices {
  std::string average, title;
  int window = 0;
};

// Checks every option before it reads a file, then loads all inputs, since they are drawn into one
// picture. Files that fail are left out, and the plot is made from the rest unless none is left.
int Plot(const CommonOptions& o, const ReadingOptions& r, const PlotChoices& c, SetupWordsCache& setups) {
  // The picture's format is known by its name alone.
  if (ToStandardOutput(o.output)) throw UsageError("plot needs -o OUT.png, OUT.svg or OUT.pdf, not standard output");
  CheckFiles(o.files);
  PlotOptions options;
  options.format = FormatOf(o.output);
  options.title = c.title;
  if (!c.average.empty()) {
    if (const auto why = PeriodFormFault(c.average)) throw UsageError("--average \"" + c.average + "\": " + *why);
    options.averagePeriod = c.average;
  }
  // Zero stands for an option that was not given; the parser takes only positive numbers.
  if (c.window > 0) options.window = c.window;
  CheckStart(r);
  const auto offset = OffsetValue(r.offset);
  FileRun run;
  std::vector<InputFile> inputs;
  inputs.reserve(o.files.size());
  std::vector<std::optional<double>> times;
  run.each(o.files, [&](const std::string& path) {
    InputFile f = ReadInputFile(path, setups);
    ApplyOffsetTo(f, offset);
    // If this throws, neither vector has grown, so times[i] keeps belonging to inputs[i].
    times.push_back(FirstReadingLocal(r, f.file.data, path));
    inputs.push_back(std::move(f));
  });
  if (inputs.empty()) return kFileFailed;
  std::vector<PlotSeries> series;
  // The series hold pointers into `inputs`, so they are made only after its last push_back, and
  // `inputs` must stay unchanged until WritePlot is done.
  for (std::size_t i = 0; i < inputs.size(); ++i) series.push_back({inputs[i].name, &inputs[i].file.data, times[i]});
  run.each({o.output}, [&](const std::string& target) {
    WriteNewFile(target, o.force, [&](qm::host::NewFile& file) {
      try {
        // The plot is written by path and not through the open file, so a PlotError is caught here
        // to name the target the user gave.
        WritePlot(series, options, file.temporaryPath());
      } catch (const PlotError& e) {
        throw qm::host::HostFileError(target + ": " + e.what());
      }
    });
  });
  return run.status();
}

// What is wrong with the word before any subcommand's own: none, a subcommand
// that is not one, an option of none. CLI11 would call an unknown word a stray
// argument and an unknown option a missing subcommand.
std::optional<std::string> SubcommandProblem(const CLI::App& app, int argc, char** argv) {
  // Looks only at the first argument, before CLI11 parses; once that names a subcommand, all
  // further errors are left to CLI11.
  const std::string first = argc < 2 ? "" : argv[1];
  std::string names;
  // The filter accepts everything because no subcommand counts as parsed yet. The loop also
  // collects the names for the messages below.
  for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; })) {
    if (sub->check_name(first)) return std::nullopt;
    names += (names.empty() ? "" : ", ") + sub->get_name();
  }
  if (argc < 2) return "no subcommand given (" + names + ")";
  // These are valid without a subcommand, so CLI11 gets to answer them.
  if (first == "-h" || first == "--help" || first == "--version") return std::nullopt;
  if (first.starts_with('-')) return "unknown option \"" + first + "\" before the subcommand (" + names + ")";
  return "no subcommand \"" + first + "\" (" + names + ")";
}

}  // namespace

// Binds the options to local variables, which must outlive the parse because CLI11 writes into
// them, then checks the first argument, parses and runs. info, csv and plot share `common`, and
// csv and plot share `reading`, without conflict, since one run has one subcommand.
int RunCommand(int argc, char** argv) {
  CLI::App app{"qmdata: QM-7 data and export files as text, CSV, plots and reports, and the instrument on the serial line", "qmdata"};
  app.set_version_flag("--version", std::string("qmdata ") + QM_VERSION);
  app.require_subcommand(1);
  // A usage error's line is named by the program, as its other failures are.
  app.failure_message(
      [](const CLI::App* a, const CLI::Error& e) { return "qmdata: " + CLI::FailureMessage::simple(a, e); });
  CommonOptions common;
  ReadingOptions reading;
  PlotChoices plot;
  bool json = false;

  auto* info = app.add_subcommand("info", "what each file holds, one block a file");
  AddCommon(*info, common);
  info->add_flag("--json", json, "one JSON object a file, one a line");

  auto* csv = app.add_subcommand("csv", "the readings as CSV, one row a reading");
  AddCommon(*csv, common);
  AddReadingOptions(*csv, reading);
  CsvChoices csvChoices;
  csv->add_option("--delimiter", csvChoices.delimiter, "the character between fields instead of , (; with --decimal-comma)");
  csv->add_flag("--decimal-comma", csvChoices.decimalComma, "numbers with a decimal comma, 12,5");
  csv->add_flag("--utc", csvChoices.utc, "the time column in UTC instead of the local zone");
  csv->add_flag("--merge", csvChoices.merge, "all files in one CSV, a file column first");

  auto* plt = app.add_subcommand("plot", "the readings as a picture (.png, .svg, .pdf)");
  AddCommon(*plt, common);
  AddReadingOptions(*plt, reading);
  plt->add_option("--average", plot.average,
                   "each point the average over this period: as the table takes it (0:1:0), or 30s, 10min, 2h, 1d");
  plt->add_option("--window", plot.window, "mark the lowest and highest moving average of N readings")
      ->check(CLI::PositiveNumber);
  plt->add_option("--title", plot.title, "the title instead of the identification texts");

  ReadOptions read;
  auto* rd = app.add_subcommand("read", "the data set from the instrument on the serial line into a data file");
  AddPortOptions(*rd, read.port, read.setup, read.baud);
  rd->add_option("-o,--output", read.output,
                 "the data file to write, a directory for MMDDhhmm.DAT, or - for standard output")
      ->required();
  rd->add_option("--site", read.site, "the site text (default: the setup's)");
  rd->add_option("--point", read.point, "the measuring point text (default: the setup's)");
  rd->add_option("--instrument", read.instrument, "the instrument text (default: the setup's)");
  rd->add_option("--wait", read.waitSeconds, "seconds between the instruction and the transfer")->check(WaitSeconds());
  rd->add_flag("--quiet", read.quiet, "nothing on standard error but a failure's line");
  rd->add_flag("--force", read.force, "replace an existing file");

  LiveOptions live;
  auto* lv = app.add_subcommand("live", "the live readings of the instrument on the serial line, one line each");
  AddPortOptions(*lv, live.port, live.setup, live.baud);
  lv->add_option("--count", live.count, "end after N readings (default: at a signal or when the instrument falls silent)")
      ->check(CLI::Range(1, std::numeric_limits<int>::max()));
  lv->add_option("--full-scale", live.fullScale,
                 "the full scale of an instrument that sends no configuration block; one that sends its block "
                 "gives its own")
      ->check(DecimalWithin(0, false, 1e9, "a full scale above 0 up to 1000000000", "X"));
  lv->add_option("--wait", live.waitSeconds, "seconds between the instruction and the start")->check(WaitSeconds());
  lv->add_flag("--json", live.json, "one JSON object a reading instead of CSV");

  ReportOptions report;
  auto* rp = app.add_subcommand("report", "qmlink's printed reports of each file, as printer bytes or a PDF");
  AddReportOptions(*rp, report);

  if (const auto problem = SubcommandProblem(app, argc, argv)) {
    Say(*problem);
    std::cerr << "Run with --help for more information.\n";
    return kUsage;
  }
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    const int code = app.exit(e);
    // CLI11 raises --help and --version as errors too, with code 0. Its other codes are folded
    // into the single usage status.
    return code == 0 ? 0 : kUsage;
  }
  // TerminationRequested has no base class, so neither handler below stops it, and it goes on to
  // the caller of RunCommand.
  try {
    if (rd->parsed()) {
      return ReadFromInstrument(read, [&](const std::string& target, const std::string& content) {
        WriteNewFile(target, read.force, [&](qm::host::NewFile& file) {
          file.write(content);
          // A stop signal during the write: the temporary file goes, the name stays free.
          qm::host::ThrowIfTerminationPending();
        });
      });
    }
    if (lv->parsed()) return LiveFromInstrument(live);
    if (rp->parsed()) {
      try {
        return Report(report, [&](const std::string& target, const std::function<void(qm::host::NewFile&)>& fill) {
          WriteNewFile(target, report.force, fill);
        });
      } catch (const ReportUsageError& e) {
        // Turned into this file's own type so that it meets the handler below and ends with status
        // 2 instead of 1.
        throw UsageError(e.what());
      }
    }
    // Made only for the subcommands that share `common`; the ones above have returned by now with
    // their own options.
    SetupWordsCache setups(common.setup, qm::host::ExecutableDirectory());
    if (info->parsed()) return Info(common, json, setups);
    if (csv->parsed()) return Csv(common, reading, csvChoices, setups);
    // Needs no test: exactly one subcommand is required, and the others have been ruled out.
    return Plot(common, reading, plot, setups);
  } catch (const UsageError& e) {
    Say(e.what());
    return kUsage;
  } catch (const std::exception& e) {
    // Standard output closed, for one.
    Say(e.what());
    return kFileFailed;
  }
}

}  // namespace qmdata

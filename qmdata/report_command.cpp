/*
 * Carries out the report command: checks the options, makes a printer run of each data file and
 * writes the runs as raw printer bytes or drawn as PDF. Usage errors in the options are thrown
 * before the first file is read. After that each file stands alone: its failure is reported, the
 * exit status becomes 1 and the next file follows. Setups are read once per working directory and
 * shared by pointer, so their cache has to outlive the runs. With --one the runs are only
 * collected in the loop and written together after it.
 */
#include "qmdata/report_command.h"

#include <algorithm>
#include <iostream>
#include <map>

#include "data/config_block_decoding.h"
#include "data/data_set_files.h"
#include "platform/runtime_error.h"
#include "qmdata/input_files.h"
#include "qmdata/plain_forms.h"
#include "qmdata/report_answers_options.h"
#include "qmdata/report_output.h"
#include "qmdata/report_printer_run.h"
#include "qmdata/report_setup.h"

namespace qmdata {
namespace {

constexpr int kFileFailed = 1;

void Say(std::string_view line) { std::cerr << "qmdata: " << EscapedControls(line) << "\n"; }

const std::map<std::string, ReportKind> kKindNames = {
    {"config", ReportKind::Config},   {"table", ReportKind::Table},     {"weighted", ReportKind::Weighted},
    {"window", ReportKind::Window},   {"average", ReportKind::Average}, {"chart", ReportKind::Chart},
};

// Splits the list at its commas, keeping order and repeats. "table,chart" has its comma at 5, so
// "table" is looked up, then the search goes on from 6 and finds "chart" as the last name. The
// match is exact, and an empty name, as after the comma in "table,", is refused like an unknown
// one.
std::vector<ReportKind> KindsOf(const std::string& list) {
  std::vector<ReportKind> kinds;
  std::size_t at = 0;
  for (;;) {
    const std::size_t comma = list.find(',', at);
    const std::string name = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    const auto found = kKindNames.find(name);
    if (found == kKindNames.end())
      throw ReportUsageError("no report \"" + name + "\": config, table, weighted, window, average or chart");
    kinds.push_back(found->second);
    if (comma == std::string::npos) return kinds;
    at = comma + 1;
  }
}

bool Wants(const std::vector<ReportKind>& kinds, ReportKind k) {
  return std::find(kinds.begin(), kinds.end(), k) != kinds.end();
}

// The typed answers, and what the reports asked for need of them.
ReportAnswers AnswersOf(const ReportOptions& o) {
  // The texts are passed on as typed; times and numbers are not read here, as judging them takes a
  // data set. Only an answer missing for a requested kind, or a scale without a colon, is refused
  // at this point.
  ReportAnswers a;
  a.kinds = KindsOf(o.kinds);
  a.period = o.period, a.from = o.from, a.to = o.to, a.window = o.window, a.offset = o.offset;
  a.condensed = o.condensed;
  // The screen offers bars first; a chart without --chart is one of bars.
  a.chart = o.chart && *o.chart == "point" ? qm::ChartKind::Points : qm::ChartKind::Bars;
  // The table's empty period is the whole-data-set average; these have no empty answer.
  if (!o.period && Wants(a.kinds, ReportKind::Chart)) throw ReportUsageError("chart needs --period (0:1:0)");
  if (!o.period && Wants(a.kinds, ReportKind::Weighted))
    throw ReportUsageError("weighted needs --period, the reference period (0:1:0)");
  if (!o.window && Wants(a.kinds, ReportKind::Window))
    throw ReportUsageError("window needs --window N, the window's length in readings");
  if (o.scale) {
    // Split at the first colon: "10:20" gives "10" and "20", while "1:2:3" gives "1" and "2:3".
    // Neither half is checked here, so ":20" passes with an empty low end.
    const std::size_t colon = o.scale->find(':');
    if (colon == std::string::npos) throw ReportUsageError("--scale " + *o.scale + ": not LOW:HIGH");
    a.scaleLow = o.scale->substr(0, colon);
    a.scaleHigh = o.scale->substr(colon + 1);
  }
  return a;
}

// The setup of each working directory, read once however many files share it.
class ReportSetups {
 public:
  // The language is looked up once, at construction, so an unknown one ends the command before any
  // file is read.
  explicit ReportSetups(const ReportOptions& o) : o_(o) {
    if (o.language) {
      language_ = LanguageFileFor(*o.language);
      if (!language_) throw ReportUsageError("--language " + *o.language + ": no such language");
    }
  }
  // The reference stays good while more setups are read, because a std::map does not move its
  // entries when it grows.
  const ReportSetup& forFile(const std::string& path) {
    const auto dir = SetupDirectoryFor(o_.setup, path, qm::host::ExecutableDirectory());
    if (!dir)
      throw qm::host::HostFileError(ShownName(path) +
                                    ": no qmlink working directory (SETUP.PGM) for its reports: name one with --setup");
    const auto found = read_.find(*dir);
    if (found != read_.end()) return found->second;
    // A setup whose reading throws is not kept, so the next file of that directory tries it again.
    return read_.emplace(*dir, ReadReportSetup(*dir, o_.printer, language_)).first->second;
  }

 private:
  const ReportOptions& o_;
  std::optional<std::string> language_;
  std::map<std::string, ReportSetup> read_;
};

// The setup belongs to the ReportSetups object that made it, so a run must not be used after that
// object is gone.
struct FileRun {
  std::string name;  // for NAME.prn and NAME.pdf
  std::string bytes;
  const ReportSetup* setup;
};

// The file decoded as a load decodes it, with the setup's types and the
// language's texts, and its printer run.
FileRun RunOf(const std::string& path, ReportSetups& setups, const ReportAnswers& answers) {
  // Found before the input is read, so a file with no working directory fails without its content
  // being touched.
  const ReportSetup& setup = setups.forFile(path);
  const bool standardInput = path == kStandardInput;
  const std::string content = standardInput
                                  ? qm::host::ReadStandardInput(kMaxDataFileBytes)
                                  : qm::host::ReadRegularFile(qm::host::PathIgnoringCase(path), kMaxDataFileBytes);
  qm::DataSetFile file =
      qm::ReadDataSetFile(content, ShownName(path), setup.types, qm::BlockTextsOf(setup.messages));
  // Refused answers and run-time errors become file errors that carry the file's name. Errors from
  // reading or decoding above are outside this block and pass on unchanged.
  try {
    return {standardInput ? "stdin" : BaseNameOf(path), PrinterRunBytes(std::move(file.data), setup, answers),
            &setup};
  } catch (const AnswerRefused& e) {
    throw qm::host::HostFileError(ShownName(path) + ": " + e.what());
  } catch (const qm::RunTimeError& e) {
    throw qm::host::HostFileError(ShownName(path) + ": the reports cannot be made (run-time error " +
                                  std::to_string(e.number) + ")");
  }
}

// Refuses option combinations with no clear target, before any work is done. Once it has passed,
// standard output or a single named file receives just one input, and --one has a PDF file to
// write to.
void CheckOutput(const ReportOptions& o, bool toStandardOutput, bool toDirectory) {
  if (std::count(o.files.begin(), o.files.end(), kStandardInput) > 1)
    throw ReportUsageError("- (standard input) can be given only once");
  // A name that ends in a slash means a directory: its absence is said before anything else.
  if (!toStandardOutput && !toDirectory && o.output.ends_with('/'))
    throw ReportUsageError("-o " + o.output + ": no such directory");
  if (o.one && (toStandardOutput || toDirectory || !NamesPdf(o.output)))
    throw ReportUsageError("--one needs -o OUT.pdf");
  if (o.pdf && !toDirectory) throw ReportUsageError("--pdf is for -o DIR; a file's name says whether it is a PDF");
  if (o.files.size() > 1 && !toDirectory && !o.one)
    throw ReportUsageError("report of several files needs -o DIR (one NAME.prn or NAME.pdf each) or --one -o OUT.pdf");
}

}  // namespace

// CLI11 keeps references to the fields, so `o` has to live until the parsing is over.
void AddReportOptions(CLI::App& c, ReportOptions& o) {
  c.add_option("kinds", o.kinds, "config, table, weighted, window, average, chart, or a comma list of them")
      ->required();
  c.add_option("files", o.files, "data (.DAT) or export (.EXP) files; - reads standard input")->required();
  c.add_option("-o,--output", o.output,
               "the file (OUT.pdf draws the pages), a directory for NAME.prn each, or - for standard output");
  c.add_flag("--force", o.force, "replace an existing file");
  c.add_option("--setup", o.setup, "the qmlink working directory (SETUP.PGM, SETUP.PRN, QMLINK.CFG, texts)");
  c.add_option("--printer", o.printer, "the printer setup file instead of the setup's SETUP.PRN");
  c.add_option("--language", o.language, "the texts of QM7DEU.TXT, DEU or Deutsch instead of the setup's");
  c.add_flag("--condensed", o.condensed, "condensed print, where the printer setup has it");
  c.add_option("--period", o.period, "the table's or chart's period, the time-weighted reference period (0:1:0)");
  c.add_option("--from", o.from, "the span's start (default: the first reading)");
  c.add_option("--to", o.to, "the span's end (default: the last reading)");
  c.add_option("--window", o.window, "the moving window's length in readings");
  // Other words are refused while parsing, so AnswersOf need only test for "point".
  c.add_option("--chart", o.chart, "the chart's kind (default: bar)")->check(CLI::IsMember({"bar", "point"}));
  c.add_option("--scale", o.scale, "the chart scale LOW:HIGH in display units (default: the automatic one)");
  c.add_option("--offset", o.offset, "an offset in display units added to every reading first");
  c.add_flag("--pdf", o.pdf, "with -o DIR: NAME.pdf each instead of NAME.prn");
  c.add_flag("--one", o.one, "all files' runs in the one PDF file -o OUT.pdf, each on new sheets");
}

int Report(const ReportOptions& o, const NewFileWriter& writeNewFile) {
  const ReportAnswers answers = AnswersOf(o);
  const bool toStandardOutput = o.output.empty() || o.output == "-";
  const bool toDirectory = !toStandardOutput && qm::host::IsDirectory(o.output);
  CheckOutput(o, toStandardOutput, toDirectory);
  ReportSetups setups(o);
  int status = 0;
  // Call it only from a catch block, as it takes the exception being handled. The status is never
  // set back, so one failed file decides it even if later ones succeed.
  const auto failed = [&](const std::string& path) {
    Say(FailureLine(path, std::current_exception()));
    status = kFileFailed;
  };
  const auto writePdf = [&](const std::string& target, const std::vector<std::string>& runs, const ReportSetup& s) {
    writeNewFile(target, [&](qm::host::NewFile& file) {
      WritePdfRuns(runs, s.devices.paper, s.devices.marginMm, file.descriptor(), target);
    });
  };
  std::vector<std::string> oneRuns;
  // One PDF has one paper size and margin: those of the first file whose run could be made,
  // whatever setups the later files use.
  const ReportSetup* oneSetup = nullptr;
  for (const std::string& path : o.files) {
    try {
      const FileRun run = RunOf(path, setups, answers);
      if (o.one) {
        oneRuns.push_back(run.bytes);
        if (!oneSetup) oneSetup = run.setup;
        continue;
      }
      if (toStandardOutput) {
        qm::host::WriteStandardOutput(run.bytes);
        continue;
      }
      // In a directory --pdf decides the format, otherwise the output's own name does. With -o
      // out, standard input goes to "out/stdin.prn", or to "out/stdin.pdf" with --pdf; a slash
      // already typed is not doubled.
      const bool pdf = toDirectory ? o.pdf : NamesPdf(o.output);
      const std::string target =
          toDirectory ? o.output + (o.output.ends_with('/') ? "" : "/") + run.name + (pdf ? ".pdf" : ".prn")
                      : o.output;
      if (pdf) {
        writePdf(target, {run.bytes}, *run.setup);
      } else {
        writeNewFile(target, [&](qm::host::NewFile& file) { file.write(run.bytes); });
      }
    } catch (const ReportUsageError&) {
      // A usage error concerns the whole command, so it must be caught ahead of the general
      // handler, which would report it as this file's failure and go on.
      throw;
    } catch (...) {
      failed(path);
    }
  }
  // Files that failed are simply absent from the PDF. If all of them failed, there is no setup and
  // no PDF is made, and the status is already 1.
  if (o.one && oneSetup) {
    try {
      writePdf(o.output, oneRuns, *oneSetup);
    } catch (...) {
      failed(o.output);
    }
  }
  return status;
}

}  // namespace qmdata

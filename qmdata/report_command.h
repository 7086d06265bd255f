#pragma once
// qmdata report: qmlink's printed reports of data files, as the printer's
// byte stream or drawn into PDF files.
#include <CLI/CLI.hpp>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/linux/host_files.h"

namespace qmdata {

struct ReportOptions {
  std::string kinds;  // "config", "table,chart", ...
  std::vector<std::string> files;
  std::string output;  // empty or "-": standard output
  bool force = false, one = false, pdf = false, condensed = false;
  std::optional<std::string> setup, printer, language;
  std::optional<std::string> period, from, to, window, chart, scale, offset;
};

// The subcommand's arguments and options on `c`.
void AddReportOptions(CLI::App& c, ReportOptions& o);

// The options cannot be taken as given (exit status 2).
struct ReportUsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Makes a new file at `target` with what `fill` writes into it, with the
// command's manners about existing files.
using NewFileWriter =
    std::function<void(const std::string& target, const std::function<void(qm::host::NewFile&)>& fill)>;

// Status 0 when every file's run was written, 1 when one failed (named on
// standard error, the others still done); a ReportUsageError before any file.
int Report(const ReportOptions& o, const NewFileWriter& writeNewFile);

}  // namespace qmdata

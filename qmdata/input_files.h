#pragma once
// A data or export file read from a host path into a data set, with the
// setup words of the working directory it belongs to, and the one line that
// names a file that could not be read.
#include <exception>
#include <map>
#include <optional>
#include <string>

#include "data/data_set_files.h"
#include "qmdata/setup_words.h"

namespace qmdata {

// A data file of 65535 two-byte readings is under 1 MB; far more is not one.
constexpr std::size_t kMaxDataFileBytes = 4u << 20;

struct InputFile {
  std::string path;  // as the user gave it
  std::string name;  // the base name without its extension: "RUN1" of "run/DATA/RUN1.DAT"
  qm::DataSetFile file;
};

// The setup words of each working directory, read once however many files share it.
class SetupWordsCache {
 public:
  SetupWordsCache(std::optional<std::string> given, std::string programDirectory)
      : given_(std::move(given)), programDirectory_(std::move(programDirectory)) {}
  const SetupWords& wordsFor(const std::string& filePath);

 private:
  std::optional<std::string> given_;
  std::string programDirectory_;
  std::map<std::string, SetupWords> read_;
  SetupWords builtIn_ = BuiltInWords();
};

// The FILE that stands for standard input.
constexpr const char* kStandardInput = "-";

// What messages call the file: "standard input" for "-", else the path.
std::string ShownName(const std::string& path);

// The base name of a path without its extension.
std::string BaseNameOf(const std::string& path);

// Reads and decodes the file, standard input for "-"; a failure is thrown
// as it arose (a qm::DataSetFileError, a qm::host::HostFileError).
InputFile ReadInputFile(const std::string& path, SetupWordsCache& setups);

// The line for the user about the failure `error` of the file at `path`:
// the line at fault or the host's reason, in UTF-8. A file that fails before
// its readings is "NAME: not a QM-7 data file or export file (line 12: ...)".
std::string FailureLine(const std::string& path, const std::exception_ptr& error);

}  // namespace qmdata

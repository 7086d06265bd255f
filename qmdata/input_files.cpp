#include "qmdata/input_files.h"

#include <utility>

#include "platform/cp437.h"
#include "platform/linux/host_files.h"
#include "platform/runtime_error.h"

namespace qmdata {

// Returns a reference into the cache, which stays valid as more directories are added because map
// nodes do not move. The cache must outlive it.
const SetupWords& SetupWordsCache::wordsFor(const std::string& filePath) {
  const auto dir = SetupDirectoryFor(given_, filePath, programDirectory_);
  if (!dir) return builtIn_;
  const auto found = read_.find(*dir);
  if (found != read_.end()) return found->second;
  return read_.emplace(*dir, ReadSetupWords(*dir)).first->second;
}

std::string BaseNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const auto dot = base.rfind('.');
  // A leading dot is not an extension: ".DAT" stays whole, while "A.B.DAT" becomes "A.B".
  if (dot != std::string::npos && dot > 0) base.resize(dot);
  return base;
}

std::string ShownName(const std::string& path) { return path == kStandardInput ? "standard input" : path; }

InputFile ReadInputFile(const std::string& path, SetupWordsCache& setups) {
  if (path == kStandardInput) {
    // Its setup words are those of a file in the current directory.
    const std::string content = qm::host::ReadStandardInput(kMaxDataFileBytes);
    const SetupWords& words = setups.wordsFor(path);
    return {path, "stdin", qm::ReadDataSetFile(content, ShownName(path), words.types, words.texts)};
  }
  // Named in any case, as the DOS program's files were.
  const std::string found = qm::host::PathIgnoringCase(path);
  const std::string content = qm::host::ReadRegularFile(found, kMaxDataFileBytes);
  const SetupWords& words = setups.wordsFor(found);
  return {path, BaseNameOf(path), qm::ReadDataSetFile(content, path, words.types, words.texts)};
}

std::string FailureLine(const std::string& path, const std::exception_ptr& error) {
  const std::string name = ShownName(path);
  try {
    std::rethrow_exception(error);
  } catch (const qm::RunTimeError& e) {
    // The detail names the file as it was given; the rest is the program's code page.
    std::string_view rest = e.detail;
    const bool named = rest.starts_with(name);
    if (named) rest.remove_prefix(name.size());
    const std::string number = "run-time error " + std::to_string(e.number);
    const auto* read = dynamic_cast<const qm::DataSetFileError*>(&e);
    if (read && read->inHead) {
      // Failing before its readings, it is a file of some other kind; the line says what it holds.
      if (rest.starts_with(", ") || rest.starts_with(": ")) rest.remove_prefix(2);
      return name + ": not a QM-7 data file or export file (" + (rest.empty() ? number : qm::Cp437ToUtf8(rest)) + ")";
    }
    if (e.detail.empty()) return name + ": not a data file (" + number + ")";
    return name + (named ? "" : ": ") + qm::Cp437ToUtf8(rest);
  } catch (const std::exception& e) {
    return e.what();
  }
}

}  // namespace qmdata

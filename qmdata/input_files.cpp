/*
 * Reads a file into an InputFile and words the message for one that fails. ReadInputFile finds the
 * actual path, loads the content within the size limit, and decodes it with the setup words the
 * cache returns for that path.
 */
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

InputFile ReadInputFile(const std::string& path, SetupWordsCache& setups) {
  // Named in any case, as the DOS program's files were.
  const std::string found = qm::host::PathIgnoringCase(path);
  const std::string content = qm::host::ReadRegularFile(found, kMaxDataFileBytes);
  const SetupWords& words = setups.wordsFor(found);
  // The name as the user typed it goes into the result and the decoder, not the one found on disk.
  return {path, BaseNameOf(path), qm::ReadDataSetFile(content, path, words.types, words.texts)};
}

std::string FailureLine(const std::string& path, const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const qm::RunTimeError& e) {
    if (e.detail.empty()) return path + ": not a data file (run-time error " + std::to_string(e.number) + ")";
    // The detail names the file as it was given; the rest is the program's code page.
    std::string line = e.detail.compare(0, path.size(), path) == 0
                           ? path + qm::Cp437ToUtf8(std::string_view(e.detail).substr(path.size()))
                           : path + ": " + qm::Cp437ToUtf8(e.detail);
    return line;
  } catch (const std::exception& e) {
    // Other exceptions bring their whole line, so no path is put in front.
    return e.what();
  }
}

}  // namespace qmdata

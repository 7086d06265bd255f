/*
 * Runs each file operation as a lambda inside one wrapper template, so results pass through
 * unchanged and only a RunTimeError is stopped on its way out, given its names and thrown on.
 */
#include "platform/linux/naming_files.h"

#include "platform/host_errors.h"
#include "platform/linux/host_text.h"
#include "platform/runtime_error.h"

namespace qm::host {

// The return type follows the operation's own, so one template serves calls with a value and
// writeFile, which has none.
template <class F>
auto NamingFiles::named(const std::string& dosName, F&& operation) -> decltype(operation()) {
  try {
    return operation();
  } catch (RunTimeError& e) {
    std::string hostPath;
    // Without this inner try, a failed path lookup would replace the error being reported.
    try {
      hostPath = HostPathOf(dosName, drives_);
    } catch (const RunTimeError&) {
      // A name with no host path (a drive without a directory): the program's name alone.
    }
    NameTheFailure(e, dosName, ShownHostName(hostPath));
    // Rethrows the same object, which was caught by reference, so the names just added go with it.
    throw;
  }
}

std::string NamingFiles::readFile(const std::string& dosName) {
  return named(dosName, [&] { return files_.readFile(dosName); });
}

void NamingFiles::writeFile(const std::string& dosName, std::string_view content) {
  named(dosName, [&] { files_.writeFile(dosName, content); });
}

bool NamingFiles::createFile(const std::string& dosName, std::string_view content) {
  return named(dosName, [&] { return files_.createFile(dosName, content); });
}

bool NamingFiles::exists(const std::string& dosName) {
  return named(dosName, [&] { return files_.exists(dosName); });
}

std::vector<DirEntry> NamingFiles::listEntries(const std::string& dosPattern) {
  return named(dosPattern, [&] { return files_.listEntries(dosPattern); });
}

std::int64_t NamingFiles::bytesFree(const std::string& dosPattern) {
  return named(dosPattern, [&] { return files_.bytesFree(dosPattern); });
}

}  // namespace qm::host

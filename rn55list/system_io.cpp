/*
 * Reads the stock file whole from the current directory and carries finished text to standard
 * output, a printer or standard error. ReadDataFile first settles how the name is spelt, then
 * opens it, checks what was opened and reads it piece by piece. SendToPrinter looks at the
 * environment at each call and chooses between a device and a command. Failures are thrown as
 * ListError, except in WriteErrorMessage, which ignores the result of its write.
 */
#include "system_io.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "descriptor_io.h"
#include "platform/linux/host_files.h"
#include "platform/linux/installed_files.h"
#include "list_error.h"
#include "printer_output.h"
#include "split_text.h"

namespace rn55 {
namespace {

constexpr std::size_t kLargestDataFile = 1 << 20;
constexpr const char* kPrinterSetting = "RN55_PRINTER";
constexpr const char* kDefaultPrintCommand = "lp";

// Changes only a to z, so the comparison of names does not depend on the locale.
std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

// The name under which `wanted` stands in the current directory, in any case:
// the exact spelling first, else the first in byte order of the others.
std::optional<std::string> FindInCurrentDirectory(const std::string& wanted) {
  struct stat status {};
  // lstat does not follow a symbolic link, so a link counts as present even when its target is
  // gone. An error other than ENOENT also gives the name back, and the open then reports the
  // reason.
  if (::lstat(wanted.c_str(), &status) == 0 || errno != ENOENT) return wanted;
  std::unique_ptr<DIR, int (*)(DIR*)> directory(::opendir("."), ::closedir);
  if (!directory) {
    throw ListError(wanted + ": not found in the current directory (cannot list it: " + SystemText(errno) + ")");
  }
  const std::string key = AsciiUpper(wanted);
  std::optional<std::string> found;
  while (const dirent* entry = ::readdir(directory.get())) {
    const std::string name = entry->d_name;
    // readdir promises no order; keeping the smallest name picks the same file at each run,
    // "RN55.Dat" before "rn55.dat", as capitals come first in byte order.
    if (AsciiUpper(name) == key && (!found || name < *found)) found = name;
  }
  return found;
}

// Where the installed sample of the stock file is, for the message that it is
// missing here: the place to copy it from, or that there is none.
std::string InstalledSampleNote(const std::string& wanted) {
  // The sample is named only if it exists; otherwise the message lists each place where it could
  // have been, separated by commas.
  if (const auto share = qm::host::InstalledShareDir("rn55list")) {
    const std::string sample = (*share / wanted).string();
    if (qm::host::Exists(sample)) return "; a sample is installed as " + sample + ": copy it here";
  }
  std::string places;
  for (const auto& candidate : qm::host::InstalledShareDirCandidates("rn55list"))
    places += (places.empty() ? "" : ", ") + (candidate / wanted).string();
  return "; no installed sample was found either (looked for " + places + ")";
}

}  // namespace

DataFile ReadDataFile(const std::string& wanted) {
  const std::optional<std::string> found = FindInCurrentDirectory(wanted);
  if (!found) throw ListError(wanted + ": not found in the current directory" + InstalledSampleNote(wanted));
  const std::string& name = *found;
  // O_NONBLOCK: a pipe or device under this name must not stall the open.
  FileDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  // The name can still lead nowhere here: the file went away after the search, or it is a link
  // without a target.
  if (file.get() < 0 && errno == ENOENT) throw ListError(name + ": not found in the current directory");
  if (file.get() < 0) throw ListError(name + ": cannot open: " + SystemText(errno));
  struct stat status {};
  // Asked of the open descriptor, not the name, so the check holds for the very file that is read
  // even if the name is replaced meanwhile.
  if (::fstat(file.get(), &status) != 0) throw ListError(name + ": cannot read: " + SystemText(errno));
  if (!S_ISREG(status.st_mode)) throw ListError(name + ": not a plain file");

  DataFile data{name, ""};
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw ListError(name + ": cannot read: " + SystemText(errno));
    if (got == 0) return data;
    data.text.append(buffer, static_cast<std::size_t>(got));
    // Checked after each piece rather than from the size in status, so a file that grows while it
    // is read is stopped too. Exactly 1048576 bytes still pass.
    if (data.text.size() > kLargestDataFile)
      throw ListError(name + ": larger than 1 MiB, too large for a stock file");
  }
}

void WriteStandardOutput(std::string_view text) {
  if (const int error = WriteAll(STDOUT_FILENO, text, -1)) {
    throw ListError("cannot write the list: " + SystemText(error));
  }
}

void SendToPrinter(std::string_view text, int patienceMs) {
  const char* value = std::getenv(kPrinterSetting);
  // Unset and empty settings are treated alike: both lead to the default command.
  const std::string setting = value ? value : "";
  if (setting.empty()) return SendToCommand({kDefaultPrintCommand}, text, patienceMs);
  if (setting.front() == '/') return SendToDevice(setting, text, patienceMs);
  // Splitting is on blanks and tabs alone, and quotes have no meaning: "|lp -o raw" gives lp, -o
  // and raw. A "|" with nothing but blanks after it gives no words and ends in the error below.
  const auto words = SplitText(std::string_view(setting).substr(1), " \t");
  if (setting.front() == '|' && !words.empty()) {
    return SendToCommand(std::vector<std::string>(words.begin(), words.end()), text, patienceMs);
  }
  throw ListError(std::string(kPrinterSetting) + "=" + setting +
                  ": name a device with a path starting with / or a command after |");
}

void WriteErrorMessage(std::string_view message) {
  const std::string line = "rn55list: " + std::string(message) + "\n";
  WriteAll(STDERR_FILENO, line, -1);
}

}  // namespace rn55

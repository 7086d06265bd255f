#include "platform/linux/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <memory>

namespace qm::host {
namespace {

constexpr std::string_view kPrefix = ".QMLINK-";
constexpr std::string_view kSuffix = ".TMP";

// Tried names of one process in one directory before giving up: more are
// only there when something else makes files under this program's names.
constexpr unsigned kMostAttempts = 1000;

std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

bool Digits(std::string_view t) {
  return !t.empty() && t.size() <= 10 && std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string TemporaryName(pid_t pid, unsigned n) {
  return std::string(kPrefix) + std::to_string(pid) + "-" + std::to_string(n) + std::string(kSuffix);
}

std::optional<pid_t> TemporaryWriter(std::string_view name) {
  const std::string_view whole = name;
  if (name.size() <= kPrefix.size() + kSuffix.size() || !name.starts_with(kPrefix) || !name.ends_with(kSuffix))
    return std::nullopt;
  name.remove_prefix(kPrefix.size());
  name.remove_suffix(kSuffix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || !Digits(name.substr(0, dash)) || !Digits(name.substr(dash + 1)))
    return std::nullopt;
  const long long pid = std::stoll(std::string(name.substr(0, dash)));
  const long long n = std::stoll(std::string(name.substr(dash + 1)));
  if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || n > std::numeric_limits<unsigned>::max())
    return std::nullopt;
  // Only a name this program makes: no leading zeros, nothing around it.
  if (TemporaryName(static_cast<pid_t>(pid), static_cast<unsigned>(n)) != whole) return std::nullopt;
  return static_cast<pid_t>(pid);
}

TemporaryFile CreateTemporary(const std::string& dir) {
  // The first free number: O_EXCL alone decides, so two writers of this
  // process (or a leftover of an ended one that had the same number) never
  // share a file.
  TemporaryFile made;
  for (unsigned n = 0; n < kMostAttempts; ++n) {
    made.path = Join(dir, TemporaryName(getpid(), n));
    made.fd = open(made.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (made.fd >= 0) return made;
    made.error = errno;
    if (made.error != EEXIST) break;
  }
  made.path.clear();
  return made;
}

void SweepTemporaries(const std::string& dir) {
  std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(dir.c_str()), closedir);
  if (!stream) return;
  const pid_t self = getpid();
  while (const dirent* entry = readdir(stream.get())) {
    const auto writer = TemporaryWriter(entry->d_name);
    if (!writer || *writer == self) continue;
    // Only a process that is gone: one of another user answers EPERM and lives.
    if (kill(*writer, 0) == 0 || errno != ESRCH) continue;
    const std::string path = Join(dir, entry->d_name);
    struct stat info {};
    if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) unlink(path.c_str());
  }
}

}  // namespace qm::host

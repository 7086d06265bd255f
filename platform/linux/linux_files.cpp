#include "platform/linux/linux_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "platform/cp437.h"
#include "platform/host_errors.h"
#include "platform/runtime_error.h"

namespace qm::host {
namespace {

[[noreturn]] void ThrowErrno(int error) { throw RunTimeError(RunTimeErrorForErrno(error)); }

std::string Join(const std::string& dir, const std::string& name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }
  // Closes now, so that a failing close can be reported.
  int close() { return fd_ < 0 ? 0 : ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

// Calls `visit` with the name of every entry of a directory; a directory that
// is missing is a missing path (76).
void ForEachEntry(const std::string& dir, const std::function<void(const std::string&)>& visit) {
  std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(dir.c_str()), closedir);
  if (!stream) {
    if (errno == ENOENT || errno == ENOTDIR) throw RunTimeError(76);
    ThrowErrno(errno);
  }
  while (const dirent* entry = readdir(stream.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") visit(name);
  }
}

// The name under which `wanted` exists in `dir`, without regard to case
// (the exact spelling first; among several others the first in byte order).
std::optional<std::string> FindEntry(const std::string& dir, const std::string& wanted) {
  if (wanted == "." || wanted == "..") return wanted;
  struct stat info {};
  if (lstat(Join(dir, wanted).c_str(), &info) == 0) return wanted;
  if (errno == ENOTDIR) throw RunTimeError(76);
  if (errno != ENOENT) ThrowErrno(errno);
  const std::string key = AsciiUpper(wanted);
  std::optional<std::string> found;
  ForEachEntry(dir, [&](const std::string& name) {
    if (AsciiUpper(name) == key && (!found || name < *found)) found = name;
  });
  return found;
}

// The host directory reached through the first `count` parts of `name`.
std::string ResolveDirectory(const HostName& name, std::size_t count) {
  std::string dir = name.root.empty() ? "." : name.root;
  for (std::size_t i = 0; i < count; ++i) {
    auto found = FindEntry(dir, name.parts[i]);
    if (!found) throw RunTimeError(76);
    dir = Join(dir, *found);
  }
  return dir;
}

struct FoundFile {
  std::string dir;                  // host directory holding it
  std::string leaf;                 // the name as the program asked for it (host form)
  std::optional<std::string> host;  // the name it has on the host, if it exists
};

FoundFile LookUpFile(const std::string& dosName, const DriveMap& drives) {
  HostName name = MapDosName(dosName, drives);
  if (name.parts.empty()) throw RunTimeError(64);  // a drive or directory alone names no file
  FoundFile file;
  file.dir = ResolveDirectory(name, name.parts.size() - 1);
  file.leaf = name.parts.back();
  file.host = FindEntry(file.dir, file.leaf);
  return file;
}

// A pattern's directory (as a DOS name) and its last component; a pattern
// that ends in a directory lists everything in it.
std::pair<std::string, std::string> SplitPattern(const std::string& dosPattern) {
  std::size_t cut = dosPattern.find_last_of("\\/");
  if (cut == std::string::npos && dosPattern.size() >= 2 && dosPattern[1] == ':') cut = 1;
  std::string dir = cut == std::string::npos ? "" : dosPattern.substr(0, cut + 1);
  std::string pattern = cut == std::string::npos ? dosPattern : dosPattern.substr(cut + 1);
  return {dir, pattern.empty() ? "*.*" : pattern};
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void WriteAll(int fd, std::string_view content) {
  while (!content.empty()) {
    const ssize_t n = ::write(fd, content.data(), content.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    content.remove_prefix(static_cast<std::size_t>(n));
  }
}

// A new file beside the target that no other writer uses. Its name starts
// with "." so a listing never shows one left behind by a crash.
std::pair<std::string, int> CreateTemporary(const std::string& dir) {
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string path = Join(dir, ".QMLINK-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".TMP");
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return {path, fd};
    if (errno != EEXIST) ThrowErrno(errno);
  }
  ThrowErrno(EEXIST);
}

}  // namespace

std::string LinuxFiles::readFile(const std::string& dosName) {
  const FoundFile file = LookUpFile(dosName, drives_);
  if (!file.host) throw RunTimeError(53);
  // O_NONBLOCK: opening a FIFO by mistake must not hang the program.
  Descriptor fd(open(Join(file.dir, *file.host).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) ThrowErrno(errno);
  struct stat info {};
  if (fstat(fd.get(), &info) != 0) ThrowErrno(errno);
  if (!S_ISREG(info.st_mode)) throw RunTimeError(70);  // a directory or device is no file
  if (info.st_size > kLargestFile) throw RunTimeError(72);
  std::string content;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    if (n == 0) return content;
    content.append(buffer, static_cast<std::size_t>(n));
    if (static_cast<std::int64_t>(content.size()) > kLargestFile) throw RunTimeError(72);  // grew meanwhile
  }
}

void LinuxFiles::writeFile(const std::string& dosName, std::string_view content) {
  const FoundFile file = LookUpFile(dosName, drives_);
  const std::string target = Join(file.dir, file.host ? *file.host : AsciiUpper(file.leaf));
  struct stat old {};
  const bool keepMode = file.host && stat(target.c_str(), &old) == 0;

  auto [temporary, rawFd] = CreateTemporary(file.dir);
  Descriptor fd(rawFd);
  try {
    WriteAll(fd.get(), content);
    if (keepMode) fchmod(fd.get(), old.st_mode & 07777);
    if (fsync(fd.get()) != 0 || fd.close() != 0) ThrowErrno(errno);
    if (rename(temporary.c_str(), target.c_str()) != 0) ThrowErrno(errno);
  } catch (...) {
    fd.close();
    unlink(temporary.c_str());
    throw;
  }
  // Make the rename itself last; a directory that cannot be synced is no failure.
  Descriptor dir(open(file.dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() >= 0) fsync(dir.get());
}

bool LinuxFiles::exists(const std::string& dosName) {
  try {
    const FoundFile file = LookUpFile(dosName, drives_);
    return file.host && IsRegularFile(Join(file.dir, *file.host));
  } catch (const RunTimeError& e) {
    if (e.number == 71 || e.number == 64) throw;  // a name that cannot be asked about
    return false;
  }
}

std::vector<std::string> LinuxFiles::list(const std::string& dosPattern) {
  const auto [dosDir, namePattern] = SplitPattern(dosPattern);
  const std::string pattern = namePattern;  // a plain variable: lambdas may not capture bindings everywhere
  const HostName dirName = MapDosName(dosDir, drives_);
  const std::string dir = ResolveDirectory(dirName, dirName.parts.size());
  std::vector<std::string> names;
  ForEachEntry(dir, [&](const std::string& hostName) {
    if (hostName.front() == '.') return;
    auto name = Utf8ToCp437(hostName);
    if (!name) return;
    std::string upper = AsciiUpper(*name);
    if (MatchesDosPattern(pattern, upper) && IsRegularFile(Join(dir, hostName))) names.push_back(upper);
  });
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

std::int64_t LinuxFiles::bytesFree(const std::string& dosPattern) {
  const HostName dirName = MapDosName(SplitPattern(dosPattern).first, drives_);
  const std::string dir = ResolveDirectory(dirName, dirName.parts.size());
  struct statvfs info {};
  if (statvfs(dir.c_str(), &info) != 0) ThrowErrno(errno);
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

}  // namespace qm::host

#include "platform/linux/serial_lock_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>

namespace qm::host {
namespace {

constexpr const char* kDevicesRoot = "/dev/";
// How much later than the lock file a process may seem to start and still be
// its owner: the times come from two clocks of one-second steps.
constexpr long kStartSlackSeconds = 2;

enum class Holder { Live, Gone };

// The process number in a lock file: ASCII, or four binary bytes as some
// older programs write it. 0 when there is none.
pid_t PidOf(const std::string& content) {
  const std::size_t first = content.find_first_not_of(" \t");
  std::size_t end = first;
  while (end < content.size() && content[end] >= '0' && content[end] <= '9') ++end;
  const bool decimal = first != std::string::npos && end > first && end - first <= 10 &&
                       content.find_first_not_of(" \t\r\n", end) == std::string::npos;
  if (decimal) {
    const long pid = std::strtol(content.c_str() + first, nullptr, 10);
    return pid <= INT_MAX ? static_cast<pid_t>(pid) : 0;
  }
  if (content.size() == sizeof(std::int32_t)) {
    std::int32_t binary = 0;
    std::memcpy(&binary, content.data(), sizeof binary);
    return binary > 0 ? static_cast<pid_t>(binary) : 0;
  }
  return 0;
}

bool Alive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

// When the process started, in seconds of the wall clock; nothing when that
// cannot be read.
std::optional<long> StartOf(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return std::nullopt;
  // The command name, in parentheses, may hold blanks: count fields after it.
  const std::size_t nameEnd = line.rfind(')');
  if (nameEnd == std::string::npos) return std::nullopt;
  std::istringstream fields(line.substr(nameEnd + 1));
  std::string field;
  unsigned long long ticksAfterBoot = 0;
  for (int n = 3; n <= 22 && fields >> field; ++n)
    if (n == 22) ticksAfterBoot = std::strtoull(field.c_str(), nullptr, 10);
  if (ticksAfterBoot == 0) return std::nullopt;

  std::ifstream system("/proc/stat");
  long bootTime = -1;
  for (std::string name; system >> name;) {
    if (name == "btime") {
      system >> bootTime;
      break;
    }
    std::getline(system, name);
  }
  const long ticksPerSecond = sysconf(_SC_CLK_TCK);
  if (bootTime < 0 || ticksPerSecond <= 0) return std::nullopt;
  return bootTime + static_cast<long>(ticksAfterBoot / static_cast<unsigned long long>(ticksPerSecond));
}

// Who holds an existing lock file. A process that started after the file was
// written has only been given the number of the one that wrote it.
Holder HolderOf(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Holder::Gone : Holder::Live;  // unreadable: cannot tell, so keep off
  // A port of this program keeps its lock file locked.
  if (flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    return Holder::Live;
  }
  char buffer[64];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  struct stat st {};
  const bool dated = fstat(fd, &st) == 0;
  ::close(fd);
  const pid_t pid = n > 0 ? PidOf(std::string(buffer, static_cast<std::size_t>(n))) : 0;
  if (pid <= 0 || !Alive(pid)) return Holder::Gone;
  const auto start = StartOf(pid);
  if (dated && start && *start > st.st_mtime + kStartSlackSeconds) return Holder::Gone;
  return Holder::Live;
}

}  // namespace

std::string DefaultLockDirectory() {
  struct stat st {};
  return stat("/run/lock", &st) == 0 && S_ISDIR(st.st_mode) ? "/run/lock" : "/var/lock";
}

std::string LockFileName(const std::string& resolvedDevice) {
  std::string name;
  if (resolvedDevice.rfind(kDevicesRoot, 0) == 0) {
    name = resolvedDevice.substr(std::strlen(kDevicesRoot));
    for (char& c : name)
      if (c == '/') c = '_';
  } else {
    name = resolvedDevice.substr(resolvedDevice.rfind('/') + 1);
  }
  return "LCK.." + name;
}

bool SerialLockFile::claim(const std::string& device) {
  char resolved[PATH_MAX];
  if (realpath(device.c_str(), resolved) == nullptr) {
    release();
    return true;  // a device that is not there fails at its opening
  }
  const std::string path = directory_ + "/" + LockFileName(resolved);
  if (path == path_) return true;
  release();
  // A few rounds: another program may take or drop the file between our looks.
  for (int round = 0; round < 3; ++round) {
    switch (create(path)) {
      case Made::Yes: return true;
      case Made::Cannot: return true;  // no lock files here
      case Made::Exists: break;
    }
    if (HolderOf(path) == Holder::Live) return false;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return true;  // stale, and not ours to remove
  }
  return false;
}

SerialLockFile::Made SerialLockFile::create(const std::string& path) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return errno == EEXIST ? Made::Exists : Made::Cannot;
  char text[16];
  const int length = std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(getpid()));
  if (::write(fd, text, static_cast<std::size_t>(length)) != length) {
    ::close(fd);
    unlink(path.c_str());
    return Made::Cannot;
  }
  flock(fd, LOCK_EX | LOCK_NB);
  fd_ = fd;
  path_ = path;
  return Made::Yes;
}

void SerialLockFile::release() {
  if (path_.empty()) return;
  // Only the file we made: one that replaced it belongs to someone else.
  struct stat ours {}, there {};
  if (fstat(fd_, &ours) == 0 && stat(path_.c_str(), &there) == 0 && ours.st_ino == there.st_ino &&
      ours.st_dev == there.st_dev)
    unlink(path_.c_str());
  ::close(fd_);
  fd_ = -1;
  path_.clear();
}

}  // namespace qm::host

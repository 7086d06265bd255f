/*
 * Reads whole files and standard input into memory under a size limit, finds paths without regard
 * to case, and writes new files by way of a temporary one. Failed system calls mostly end in Fail,
 * which turns errno into a HostFileError naming the path, while the lookups answer with an empty
 * result or the path as given. A NewFile is used in the order construct, write, place: its content
 * collects in a temporary file beside the target, and only place() gives it the target's name.
 * Until then its destructor removes the temporary file.
 */
#include "platform/linux/host_files.h"

#include "platform/linux/no_replace_placement.h"
#include "platform/linux/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

namespace qm::host {
namespace {

// The reasons in the program's own plain words, whatever language the system speaks.
std::string Reason(int e) {
  switch (e) {
    case ENOENT: return "no such file or directory";
    case EACCES:
    case EPERM: return "permission denied";
    case EISDIR: return "is a directory";
    case ENOTDIR: return "a part of the path is not a directory";
    case EROFS: return "read-only file system";
    case ENOSPC:
    case EDQUOT: return "no space left on the disk";
    case EEXIST: return "exists already (--force replaces it)";
    case ENAMETOOLONG: return "the name is too long";
    case EPIPE: return "the output was closed";
    default: return std::strerror(e);
  }
}

// Takes errno by value, so building the message cannot change the code it reports.
[[noreturn]] void Fail(const std::string& path, int e) { throw HostFileError(path + ": " + Reason(e)); }
[[noreturn]] void Fail(const std::string& path, const char* reason) { throw HostFileError(path + ": " + reason); }

std::string_view Kind(mode_t mode) {
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a pipe, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  return "is not a regular file";
}

// One write() may take only part of the bytes, so the rest is offered again until none is left. A
// closed pipe on standard output is told apart as OutputClosed, which a caller can catch before
// the general HostFileError.
void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE && fd == STDOUT_FILENO) throw OutputClosed(path + ": " + Reason(EPIPE));
      Fail(path, errno);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

// "run.dat" gives ".", "/run.dat" gives "/" and "a/run.dat" gives "a"; the root case is apart
// because cutting at slash 0 would leave nothing.
std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  // A look first, so that opening never waits on a FIFO or a device.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) Fail(path, errno);
  if (!S_ISREG(info.st_mode)) Fail(path, std::string(Kind(info.st_mode)).c_str());
  // O_NONBLOCK keeps the open from waiting if a FIFO has taken the name since the first look.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) Fail(path, errno);
  struct Closer {
    int fd;
    ~Closer() { close(fd); }
  } closer{fd};
  // The name may have been swapped for something else between the two looks.
  if (fstat(fd, &info) != 0) Fail(path, errno);
  if (!S_ISREG(info.st_mode)) Fail(path, std::string(Kind(info.st_mode)).c_str());
  // Refuses by the stated size before any memory is taken; the checks further down catch a file
  // that grows while it is read.
  if (static_cast<std::size_t>(info.st_size) > maxBytes) Fail(path, "too large for a data file");
  std::string content;
  // The extra byte leaves room for the read that finds the end: a 10-byte file fills 10 of 11, and
  // the next read returns 0 without the buffer growing.
  content.resize(static_cast<std::size_t>(info.st_size) + 1);
  std::size_t used = 0;
  for (;;) {
    if (used == content.size()) {
      if (used > maxBytes) Fail(path, "too large for a data file");
      content.resize(used * 2 + 4096);
    }
    const ssize_t n = read(fd, content.data() + used, content.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EPIPE && fd == STDOUT_FILENO) throw OutputClosed(path + ": " + Reason(EPIPE));
      Fail(path, errno);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used > maxBytes) Fail(path, "too large for a data file");
  // Cuts off the unused tail of the buffer, which holds zeros and not file content.
  content.resize(used);
  return content;
}

std::string ReadStandardInput(std::size_t maxBytes) {
  const std::string name = "standard input";
  // Standard input may be a pipe with no size to ask for, so the buffer starts at 65536 bytes and
  // doubles whenever it is full. The limit is tested before each growth and once more at the end.
  std::string content(64 * 1024, '\0');
  std::size_t used = 0;
  for (;;) {
    if (used == content.size()) {
      if (used > maxBytes) Fail(name, "too large for a data file");
      content.resize(used * 2);
    }
    const ssize_t n = read(STDIN_FILENO, content.data() + used, content.size() - used);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail(name, errno);
    }
    if (n == 0) break;
    used += static_cast<std::size_t>(n);
  }
  if (used > maxBytes) Fail(name, "too large for a data file");
  content.resize(used);
  return content;
}

std::optional<std::string> WhyNotReplaceable(const std::string& path) {
  struct stat info {};
  // A name that stat cannot reach, a dangling link included, gives no objection here.
  if (stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return std::nullopt;
  return std::string(Kind(info.st_mode));
}

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool Exists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a dangling link still counts as an existing name.
  return lstat(path.c_str(), &info) == 0;
}

// Compares byte by byte after tolower, so names of different length never match. Of several
// spellings the first one read is kept, unless the exact one turns up later.
std::optional<std::string> FindIgnoringCase(const std::string& dir, std::string_view name) {
  DIR* d = opendir(dir.c_str());
  if (!d) return std::nullopt;
  std::optional<std::string> found;
  while (const dirent* e = readdir(d)) {
    const std::string_view entry(e->d_name);
    if (entry.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < entry.size() && same; ++i)
      same = std::tolower(static_cast<unsigned char>(entry[i])) == std::tolower(static_cast<unsigned char>(name[i]));
    // The name as given wins over another spelling of it.
    if (same && (!found || entry == name)) found = dir + "/" + std::string(entry);
  }
  closedir(d);
  return found;
}

std::string PathIgnoringCase(const std::string& path) {
  if (path.empty() || Exists(path)) return path;
  // Each part of the path as it is, else in the spelling its directory holds.
  std::string resolved = path[0] == '/' ? "/" : "";
  std::size_t start = path[0] == '/' ? 1 : 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string part = path.substr(start, end - start);
    if (!part.empty()) {
      const std::string dir = resolved.empty() ? "." : resolved;
      const std::string exact = resolved + part;
      std::string next = exact;
      if (!Exists(exact) && part != "." && part != "..") {
        // With nothing resolved yet the directory is ".", so a find such as "./DATA" loses its
        // first two characters and the path stays relative, "DATA".
        if (auto found = FindIgnoringCase(dir, part)) next = resolved.empty() ? found->substr(2) : *found;
      }
      resolved = next;
      if (end < path.size()) resolved += "/";
    }
    start = end + 1;
  }
  // One part without a match makes the whole result useless, so the caller gets its own spelling
  // back, which also reads best in an error message.
  return Exists(resolved) ? resolved : path;
}

std::string ExecutableDirectory() {
  char buffer[PATH_MAX];
  // No /proc (a chroot, for one): the place is unknown, not the current directory.
  const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return "";
  // readlink adds no terminating zero, so the length it returned sets the end of the string.
  return DirectoryOf(std::string(buffer, static_cast<std::size_t>(n)));
}

void WriteStandardOutput(std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes, "standard output"); }

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

NewFile::NewFile(std::string target) : target_(std::move(target)) {
  const std::string dir = DirectoryOf(target_);
  // What a killed run left in the directory goes before this run adds its own.
  SweepTemporaries(dir);
  // Made in the target's own directory because rename cannot move a file from one file system to
  // another.
  const TemporaryFile made = CreateTemporary(dir);
  if (made.fd < 0) Fail(target_, made.error);
  fd_ = made.fd;
  temporary_ = made.path;
}

// After a successful place() both fields are already reset, so nothing is closed twice and the
// placed file is left alone.
NewFile::~NewFile() {
  if (fd_ >= 0) close(fd_);
  if (!temporary_.empty()) unlink(temporary_.c_str());
}

void NewFile::write(std::string_view bytes) { WriteAll(fd_, bytes, target_); }

void NewFile::place(bool force) {
  // The content reaches the disk before the name does, so that a crash cannot leave the target's
  // name on a half-written file.
  if (fsync(fd_) != 0 || close(fd_) != 0) {
    fd_ = -1;
    Fail(target_, errno);
  }
  fd_ = -1;
  if (force) {
    // If the rename fails, temporary_ is still set and the destructor removes the file.
    if (rename(temporary_.c_str(), target_.c_str()) != 0) Fail(target_, errno);
    temporary_.clear();
    // The new name is an entry in the directory, which needs its own flush to outlast a crash.
    FlushDirectory(DirectoryOf(target_));
    return;
  }
  // A name that never replaces one, the directory flushed after.
  const Placement placed = PlaceNoReplace(temporary_, target_);
  if (placed.kind != Placement::Done) Fail(target_, placed.error);
  temporary_.clear();
}

}  // namespace qm::host

#include "platform/linux/linux_files.h"

#include "platform/linux/host_text.h"
#include "platform/linux/no_replace_placement.h"
#include "platform/linux/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp437.h"
#include "platform/host_errors.h"
#include "platform/linux/signals.h"
#include "platform/runtime_error.h"

namespace qm::host {
namespace {

// The system's reason goes with the number; the file's names are put in
// front of it where the program's name of the file is known (NamingFiles).
[[noreturn]] void ThrowErrno(int error) { throw RunTimeError(RunTimeErrorForErrno(error), ReasonForErrno(error)); }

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
    if (errno == ENOENT || errno == ENOTDIR) throw RunTimeError(kPathNotFound);
    ThrowErrno(errno);
  }
  while (const dirent* entry = readdir(stream.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") visit(name);
  }
}

// The name under which `wanted` exists in `dir`: the exact spelling first,
// else the first in byte order of the names that are the same DOS name
// (letters in either case; a name that is not UTF-8 by its bytes as code
// page 437 characters, DosFormOfHostName).
std::optional<std::string> FindEntry(const std::string& dir, const std::string& wanted) {
  struct stat info {};
  if (lstat(Join(dir, wanted).c_str(), &info) == 0) return wanted;
  if (errno == ENOTDIR) throw RunTimeError(kPathNotFound);
  if (errno != ENOENT) ThrowErrno(errno);
  const std::optional<std::string> form = DosFormOfHostName(wanted);
  if (!form) return std::nullopt;
  const std::string key = DosNameKey(*form);
  std::optional<std::string> found;
  ForEachEntry(dir, [&](const std::string& name) {
    if (found && name >= *found) return;
    const std::optional<std::string> other = DosFormOfHostName(name);
    if (other && DosNameKey(*other) == key) found = name;
  });
  return found;
}

// The host directory reached through the first `count` parts of `name`.
std::string ResolveDirectory(const HostName& name, std::size_t count) {
  std::string dir = name.root.empty() ? "." : name.root;
  for (std::size_t i = 0; i < count; ++i) {
    auto found = FindEntry(dir, name.parts[i]);
    if (!found) throw RunTimeError(kPathNotFound);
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
  if (name.parts.empty()) throw RunTimeError(kBadFileName);  // a drive or directory alone names no file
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

// A name of a directory as the program lists it.
struct ListedName {
  std::string shown;  // the DOS name, a-z in capitals
  std::string host;   // the host name that an open of the DOS name finds
};

// The names in `dir` whose DOS form matches `pattern`, one for each DOS
// name: of the host names that are one name to the program (they differ in
// case) the one FindEntry takes for it, the exact spelling of the name in
// capitals first, else the first in byte order. So a listed name opens the
// file it stands for. Names starting with "." stay hidden.
std::vector<ListedName> MatchingNames(const std::string& dir, const std::string& pattern) {
  std::map<std::string, ListedName> byKey;
  ForEachEntry(dir, [&](const std::string& hostName) {
    if (hostName.front() == '.') return;
    const std::optional<std::string> form = DosFormOfHostName(hostName);
    if (!form) return;
    std::string shown = AsciiUpper(*form);
    if (!MatchesDosPattern(pattern, shown)) return;
    const std::string key = DosNameKey(*form);
    const auto [at, added] = byKey.try_emplace(key, ListedName{shown, hostName});
    ListedName& kept = at->second;
    const std::string exact = Cp437ToUtf8(key);
    if (!added && kept.host != exact && (hostName == exact || hostName < kept.host))
      kept = {std::move(shown), hostName};
  });
  std::vector<ListedName> names;
  for (auto& [key, name] : byKey) names.push_back(std::move(name));
  return names;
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

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file that writing `path` replaces: a symbolic link is followed, through
// further links, to the file it names (which need not exist yet), so that the
// link stays a link and its target gets the new content.
std::string FollowLinks(std::string path) {
  constexpr int kMostLinks = 40;  // as the host allows in one path
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) {
      if (errno == ENOENT) return path;
      ThrowErrno(errno);
    }
    if (!S_ISLNK(info.st_mode)) return path;
    std::string target(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) ThrowErrno(errno);
    target.resize(static_cast<std::size_t>(n));
    path = target.starts_with('/') ? target : Join(DirectoryOf(path), target);
  }
  ThrowErrno(ELOOP);
}

// A file the user may not write is write-protected, as a DOS read-only file
// is: one without any write permission bit (which a privileged user could
// still write) as well as one the user lacks the permission for. Anything
// but a plain file cannot be replaced either.
void RefuseProtected(const std::string& path, const struct stat& info) {
  if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)
    throw RunTimeError(kPermissionDenied);
}

// Writes `content` to a new temporary file in `dir`, synced and closed, and
// notes it for the crash handler; returns its path. With `keep`, the file
// gets that owner (where the user may) and mode. A failure removes it.
std::string WriteTemporary(const std::string& dir, std::string_view content, const struct stat* keep) {
  TemporaryFile made = CreateTemporary(dir);
  if (made.fd < 0) {
    if (made.error == ENOENT) throw RunTimeError(kPathNotFound);  // the directory is not there
    ThrowErrno(made.error);
  }
  const std::string temporary = made.path;
  Descriptor fd(made.fd);
  // Removed by the crash handler should the program die before it is placed.
  NoteTemporaryFile(temporary);
  try {
    WriteAll(fd.get(), content);
    if (keep) {
      // The owner stays where the user may give a file away (a privileged
      // user); it goes first, since a change of owner clears set-id bits.
      [[maybe_unused]] const int ownerKept = fchown(fd.get(), keep->st_uid, keep->st_gid);
      fchmod(fd.get(), keep->st_mode & 07777);
    }
    if (fsync(fd.get()) != 0 || fd.close() != 0) ThrowErrno(errno);
  } catch (...) {
    fd.close();
    unlink(temporary.c_str());
    ForgetTemporaryFile();
    throw;
  }
  return temporary;
}

void RemoveTemporary(const std::string& temporary) {
  unlink(temporary.c_str());
  ForgetTemporaryFile();
}

// The outcome of one way of placing a new file.
enum class Placed { Done, NameTaken, NotSupported };

// A placement's outcome; a failure of its own is the file system's error.
Placed Outcome(const Placement& p) {
  switch (p.kind) {
    case Placement::Done: return Placed::Done;
    case Placement::NameTaken: return Placed::NameTaken;
    case Placement::NotSupported: return Placed::NotSupported;
    case Placement::Failed: break;
  }
  ThrowErrno(p.error);
}

// The last way: the name itself is created exclusively and written. While it
// is written the name holds part of the content, so a failure (and a crash,
// through the crash handler) removes it again: it was made here.
Placed CreateExclusive(const std::string& target, std::string_view content) {
  Descriptor fd(open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) {
    if (errno == EEXIST) return Placed::NameTaken;
    ThrowErrno(errno);
  }
  NoteTemporaryFile(target);
  try {
    WriteAll(fd.get(), content);
    if (fsync(fd.get()) != 0 || fd.close() != 0) ThrowErrno(errno);
  } catch (...) {
    fd.close();
    RemoveTemporary(target);
    throw;
  }
  ForgetTemporaryFile();
  return Placed::Done;
}

}  // namespace

std::string LinuxFiles::readFile(const std::string& dosName) {
  const FoundFile file = LookUpFile(dosName, drives_);
  if (!file.host) throw RunTimeError(kFileNotFound);
  const std::string path = Join(file.dir, *file.host);
  // Only a regular file is read. A directory, FIFO or device under the name
  // is no file to the program and is not even opened: a FIFO would wait for
  // a writer, a serial device would switch its lines on.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) ThrowErrno(errno);
  if (!S_ISREG(info.st_mode)) throw RunTimeError(kFileNotFound, Reason::NotARegularFile);
  // O_NONBLOCK: a name made a FIFO since the look cannot hang the open either.
  Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (fd.get() < 0) ThrowErrno(errno);
  if (fstat(fd.get(), &info) != 0) ThrowErrno(errno);
  if (!S_ISREG(info.st_mode)) throw RunTimeError(kFileNotFound, Reason::NotARegularFile);
  if (info.st_size > kLargestFile) throw FileTooLarge();
  std::string content;
  content.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(fd.get(), buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      ThrowErrno(errno);
    }
    if (n == 0) return content;
    content.append(buffer, static_cast<std::size_t>(n));
    if (static_cast<std::int64_t>(content.size()) > kLargestFile) throw FileTooLarge();  // grew meanwhile
  }
}

void LinuxFiles::writeFile(const std::string& dosName, std::string_view content) {
  const FoundFile file = LookUpFile(dosName, drives_);
  const std::string target = FollowLinks(Join(file.dir, file.host ? *file.host : AsciiUpper(file.leaf)));
  const std::string dir = DirectoryOf(target);
  struct stat old {};
  const bool replacing = stat(target.c_str(), &old) == 0;
  if (replacing) RefuseProtected(target, old);

  const std::string temporary = WriteTemporary(dir, content, replacing ? &old : nullptr);
  if (rename(temporary.c_str(), target.c_str()) != 0) {
    const int error = errno;
    RemoveTemporary(temporary);
    ThrowErrno(error);
  }
  ForgetTemporaryFile();
  FlushDirectory(dir);
}

bool LinuxFiles::createFile(const std::string& dosName, std::string_view content) {
  const FoundFile file = LookUpFile(dosName, drives_);
  const std::string name = AsciiUpper(file.leaf);
  // The exact name is left to the placing step, which alone also sees a file
  // made at the last moment.
  if (file.host && *file.host != name) return false;
  const std::string target = Join(file.dir, name);

  Placed placed = Placed::NotSupported;
  if (firstMethod_ != NewFileMethod::Exclusive) {
    const std::string temporary = WriteTemporary(file.dir, content, nullptr);
    try {
      placed = Outcome(
          PlaceNoReplace(temporary, target, firstMethod_ == NewFileMethod::Link ? LinkNoReplace : NoHardLinks));
    } catch (...) {
      RemoveTemporary(temporary);
      throw;
    }
    // Placed, only the final name is left (and the directory flushed).
    if (placed == Placed::Done) {
      ForgetTemporaryFile();
      return true;
    }
    RemoveTemporary(temporary);
  }
  if (placed == Placed::NotSupported) placed = CreateExclusive(target, content);
  if (placed != Placed::Done) return false;
  FlushDirectory(file.dir);
  return true;
}

void LinuxFiles::removeLeftovers(const std::string& dosPattern) {
  // Leftovers that cannot be reached harm nothing; the next start tries again.
  std::set<std::string> targetDirs;  // each swept once, however many links lead there
  try {
    const auto [dosDir, namePattern] = SplitPattern(dosPattern);
    const HostName dirName = MapDosName(dosDir, drives_);
    const std::string dir = ResolveDirectory(dirName, dirName.parts.size());
    SweepTemporaries(dir);
    // The write of a link replaces its target, from a temporary file beside it.
    for (const ListedName& name : MatchingNames(dir, namePattern)) {
      try {
        const std::string path = Join(dir, name.host);
        const std::string target = FollowLinks(path);
        if (target != path) targetDirs.insert(DirectoryOf(target));
      } catch (const RunTimeError&) {
      }
    }
  } catch (const RunTimeError&) {
  }
  for (const std::string& dir : targetDirs) SweepTemporaries(dir);
}

bool LinuxFiles::exists(const std::string& dosName) {
  try {
    const FoundFile file = LookUpFile(dosName, drives_);
    return file.host && IsRegularFile(Join(file.dir, *file.host));
  } catch (const RunTimeError& e) {
    if (e.number == kDiskNotReady || e.number == kBadFileName) throw;  // a name that cannot be asked about
    return false;
  }
}

std::vector<DirEntry> LinuxFiles::listEntries(const std::string& dosPattern) {
  const auto [dosDir, namePattern] = SplitPattern(dosPattern);
  const std::string pattern = namePattern;  // a plain variable: lambdas may not capture bindings everywhere
  const HostName dirName = MapDosName(dosDir, drives_);
  const std::string dir = ResolveDirectory(dirName, dirName.parts.size());
  // In UTF-8 the DOS form is the screen's: each character its letter, each
  // byte that is none the character the name is typed with.
  const bool decoded = codeset_ != "UTF-8";
  std::vector<DirEntry> entries;
  for (ListedName& name : MatchingNames(dir, pattern)) {
    // What the open of the name finds decides: a file to read or a
    // directory to go into is listed, anything else cannot be opened.
    struct stat info {};
    if (stat(Join(dir, name.host).c_str(), &info) != 0) continue;
    if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) continue;
    // The letters of the host's name as the locale has them, where they are not the DOS name's.
    std::string shown = decoded ? AsciiUpper(ShownInCodePage(name.host, codeset_)) : std::string();
    if (shown == name.shown) shown.clear();
    entries.push_back({std::move(name.shown), S_ISDIR(info.st_mode), std::move(shown)});
  }
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

std::int64_t LinuxFiles::bytesFree(const std::string& dosPattern) {
  const HostName dirName = MapDosName(SplitPattern(dosPattern).first, drives_);
  const std::string dir = ResolveDirectory(dirName, dirName.parts.size());
  struct statvfs info {};
  if (statvfs(dir.c_str(), &info) != 0) ThrowErrno(errno);
  return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

std::string LinuxFiles::workingDirectory() {
  std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
  if (!cwd) return {};
  return ShownInCodePage(cwd.get(), codeset_);
}

std::string LinuxFiles::hostPath(const std::string& dosName) {
  std::string path;
  try {
    const FoundFile file = LookUpFile(dosName, drives_);
    path = Join(file.dir, file.host.value_or(file.leaf));
  } catch (const RunTimeError&) {
    return {};
  }
  if (path.starts_with("./")) path.erase(0, 2);
  if (path.starts_with('/')) return ShownInCodePage(path, codeset_);
  const std::string cwd = workingDirectory();
  return cwd.empty() ? std::string() : cwd + (cwd.ends_with('/') ? "" : "/") + ShownInCodePage(path, codeset_);
}

}  // namespace qm::host

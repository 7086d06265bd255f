#pragma once
// Files by the DOS-style names the program builds (upper case, "\" between
// directories, an optional drive letter). The host implementation maps them
// onto paths; every failure is a RunTimeError with the classic number
// (53 no such file, 76 path not found, 70 permission, 61 disk full, 64 bad
// name, 67 too many files, 71 drive not ready, 72 disk I/O error).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/runtime_error.h"

namespace qm {

// A file longer than any the program reads whole: a disk media error (72)
// unless the reader knows better (a data file that large is no data file).
struct FileTooLarge : RunTimeError {
  FileTooLarge() : RunTimeError(kDiskMediaError, Reason::TooLargeToRead) {}
};

// One name of a directory listing: a file, or a directory.
struct DirEntry {
  std::string name;  // upper case, without directory
  bool isDirectory = false;
  // The name as the screen shows it, in code page 437 (the host's letters
  // decoded); empty when it is `name` as it stands.
  std::string shown = {};
  bool operator==(const DirEntry&) const = default;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // The whole content of an existing file (name looked up without regard to
  // case). A name that is no regular file (a directory, a FIFO, a device) is
  // a file not found (53); a file too long is FileTooLarge.
  virtual std::string readFile(const std::string& dosName) = 0;
  // Replaces (or creates) the file with `content`: written to a temporary file
  // and renamed over the old one, so a failed write never damages it. A
  // write-protected file is refused with 70 and left as it is.
  virtual void writeFile(const std::string& dosName, std::string_view content) = 0;
  // Creates a new file with `content`, never replacing one: false, with
  // nothing changed, when the name exists (made by another program even while
  // this one writes). A failed write leaves no file under the name.
  virtual bool createFile(const std::string& dosName, std::string_view content) = 0;
  virtual bool exists(const std::string& dosName) = 0;
  // The files and directories matching a DOS pattern such as "DATA\*.DAT" or
  // "*.PRN", sorted by name.
  virtual std::vector<DirEntry> listEntries(const std::string& dosPattern) = 0;
  // The names of the matching files alone.
  std::vector<std::string> list(const std::string& dosPattern) {
    std::vector<std::string> names;
    for (DirEntry& entry : listEntries(dosPattern))
      if (!entry.isDirectory) names.push_back(std::move(entry.name));
    return names;
  }
  // Free bytes on the file system holding the directory of `dosPattern`.
  virtual std::int64_t bytesFree(const std::string& dosPattern) = 0;
  // Removes what writes of the files a DOS name or pattern ("SETUP.PGM",
  // "DATA\*.DAT") names left behind when their program ended (their
  // temporary files); those of a running program stay. Never fails: a
  // leftover that cannot be removed harms nothing.
  virtual void removeLeftovers(const std::string& dosPattern) = 0;
  // The host's full name of the working directory, in the program's code
  // page, for messages that tell the operator where a file is missing; empty
  // where the host cannot tell.
  virtual std::string workingDirectory() { return {}; }
  // The host's full name of the file a DOS name stands for, in the program's
  // code page, for telling the operator where a file went; empty where the
  // host cannot tell.
  virtual std::string hostPath(const std::string& /*dosName*/) { return {}; }
};

}  // namespace qm

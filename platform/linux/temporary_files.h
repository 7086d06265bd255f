#pragma once
// The temporary files of qmlink and qmdata. A new file is written under a
// name of its writer's own, ".QMLINK-<pid>-<n>.TMP", in the directory of the
// name it is to get. The "." keeps it out of every listing; the process
// number lets a later run tell that the writer is gone and the file is a
// leftover of a run that was killed.
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace qm::host {

std::string TemporaryName(pid_t pid, unsigned n);

// The writer's process number of a temporary file's name; none for any other
// name (another spelling, a leading zero, anything around it).
std::optional<pid_t> TemporaryWriter(std::string_view name);

struct TemporaryFile {
  std::string path;
  int fd = -1;    // open for writing; -1 when no file could be made
  int error = 0;  // errno when no file could be made
};

// A new empty file in `dir` (mode 0666 less the umask) under a temporary name
// of this process that no other file has.
TemporaryFile CreateTemporary(const std::string& dir);

// Removes the temporary files in `dir` whose writer has ended. Those of a
// running process (this one, or another writing there) stay, and so does
// anything that is no regular file. Never fails: a directory that cannot be
// read holds nothing to remove.
void SweepTemporaries(const std::string& dir);

}  // namespace qm::host

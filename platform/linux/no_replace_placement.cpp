/*
 * Moves a finished temporary file to its final name without ever replacing a file that has it. The
 * caller's step is tried first, and only its NotSupported leads on to the rename; a taken name or
 * another failure is returned at once, with its errno. After a success the directory is flushed,
 * so that the new name is on disk too.
 */
#include "platform/linux/no_replace_placement.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace qm::host {
namespace {

// "out/a.txt" gives "out", "/a.txt" gives "/" and "a.txt" gives ".".
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

Placement LinkNoReplace(const std::string& temporary, const std::string& target) {
  if (link(temporary.c_str(), target.c_str()) == 0) return {Placement::Done};
  const int error = errno;
  if (error == EEXIST) return {Placement::NameTaken, error};
  if (error == EPERM || error == ENOTSUP || error == EOPNOTSUPP) return {Placement::NotSupported, error};
  return {Placement::Failed, error};
}

Placement RenameNoReplace(const std::string& temporary, const std::string& target) {
#ifdef SYS_renameat2
  constexpr unsigned kNoReplace = 1;  // RENAME_NOREPLACE
  if (syscall(SYS_renameat2, AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), kNoReplace) == 0)
    return {Placement::Done};
  const int error = errno;
  if (error == EEXIST) return {Placement::NameTaken, error};
  // EINVAL also comes from a file system that does not know the flag, ENOSYS from a kernel without
  // the call.
  if (error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP)
    return {Placement::NotSupported, error};
  return {Placement::Failed, error};
#else
  (void)temporary;
  (void)target;
  return {Placement::NotSupported, ENOSYS};
#endif
}

// As the step of PlaceNoReplace, this sends every placement to the rename.
Placement NoHardLinks(const std::string&, const std::string&) { return {Placement::NotSupported, EPERM}; }

Placement PlaceNoReplace(const std::string& temporary, const std::string& target, PlacementStep link) {
  const Placement linked = link(temporary, target);
  const bool wasLinked = linked.kind == Placement::Done;
  const Placement placed = linked.kind == Placement::NotSupported ? RenameNoReplace(temporary, target) : linked;
  if (placed.kind != Placement::Done) return placed;
  // The link left the temporary name beside the final one.
  if (wasLinked) unlink(temporary.c_str());
  FlushDirectory(DirectoryOf(target));
  return placed;
}

// Errors are ignored: the file already has its name by then.
void FlushDirectory(const std::string& dir) {
  const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace qm::host

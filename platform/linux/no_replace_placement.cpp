/*
 * Leaves the test for an existing name to the kernel, within the call that places the file, so no
 * other process can slip in between. Only NotSupported moves PlaceNoReplace from link to rename.
 */
#include "platform/linux/no_replace_placement.h"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace qm::host {

Placement LinkNoReplace(const std::string& temporary, const std::string& target) {
  if (link(temporary.c_str(), target.c_str()) == 0) return {Placement::Done};
  const int error = errno;
  if (error == EEXIST) return {Placement::NameTaken, error};
  // EPERM is link()'s answer on a file system without hard links, so counting it as Failed would
  // block the rename.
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
  // EINVAL comes from a file system that lacks the flag, ENOSYS from a kernel without the call.
  if (error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP)
    return {Placement::NotSupported, error};
  return {Placement::Failed, error};
#else
  (void)temporary;
  (void)target;
  return {Placement::NotSupported, ENOSYS};
#endif
}

Placement PlaceNoReplace(const std::string& temporary, const std::string& target) {
  const Placement linked = LinkNoReplace(temporary, target);
  return linked.kind == Placement::NotSupported ? RenameNoReplace(temporary, target) : linked;
}

}  // namespace qm::host

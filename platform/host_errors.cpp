#include "platform/host_errors.h"

#include <cerrno>

namespace qm {

int RunTimeErrorForErrno(int errnoValue, ErrorTarget target) {
  const bool device = target == ErrorTarget::Device;
  switch (errnoValue) {
    case ENOENT: return 53;
    case ENOTDIR:
    case ELOOP: return 76;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 70;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return 61;
    case EMFILE:
    case ENFILE: return 67;
    case ENAMETOOLONG: return 64;
    case ENXIO:
    case ENODEV:
    case EBUSY: return 68;
    default: return device ? 57 : 72;
  }
}

}  // namespace qm

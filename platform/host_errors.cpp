#include "platform/host_errors.h"

#include <cerrno>

namespace qm {

ErrorNumber RunTimeErrorForErrno(int errnoValue, ErrorTarget target) {
  const bool device = target == ErrorTarget::Device;
  switch (errnoValue) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ELOOP: return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kDiskFull;
    case EMFILE:
    case ENFILE: return kTooManyFiles;
    case ENAMETOOLONG: return kBadFileName;
    case ENXIO:
    case ENODEV:
    case EBUSY: return kDeviceUnavailable;
    default: return device ? kDeviceIoError : kDiskMediaError;
  }
}

}  // namespace qm

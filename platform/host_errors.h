#pragma once
// The numbered run-time error that a host errno stands for.
#include "platform/runtime_error.h"

namespace qm {

// Disk: a file on a file system. Device: a printer or serial device, where an
// I/O error is a device error (57) rather than a damaged disk (72).
enum class ErrorTarget { Disk, Device };

// ENOENT 53, ENOTDIR/ELOOP 76, EACCES/EPERM/EROFS/EISDIR 70, ENOSPC/EDQUOT/EFBIG 61,
// EMFILE/ENFILE 67, EIO 72 (57 on a device), ENAMETOOLONG 64,
// ENXIO/ENODEV/EBUSY 68; anything else 57 on a device and 72 on a disk.
ErrorNumber RunTimeErrorForErrno(int errnoValue, ErrorTarget target = ErrorTarget::Disk);

}  // namespace qm

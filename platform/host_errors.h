#pragma once
// The numbered run-time error that a host errno stands for, and the line
// under its message that says where it arose and why.
#include <string>
#include <string_view>

#include "platform/runtime_error.h"

namespace qm {

// Disk: a file on a file system. Device: a printer or serial device, where an
// I/O error is a device error (57) rather than a damaged disk (72).
enum class ErrorTarget { Disk, Device };

// ENOENT 53, ENOTDIR/ELOOP 76, EACCES/EPERM/EROFS/EISDIR 70, ENOSPC/EDQUOT/EFBIG 61,
// EMFILE/ENFILE 67, EIO 72 (57 on a device), ENAMETOOLONG 64,
// ENXIO/ENODEV/EBUSY 68; anything else 57 on a device and 72 on a disk.
ErrorNumber RunTimeErrorForErrno(int errnoValue, ErrorTarget target = ErrorTarget::Disk);

// The system's reason for an errno in a few plain English words ("permission
// denied"); a name that is not there is "no such device" on a device. The
// words are the program's own, whatever language the system speaks.
std::string HostReason(int errnoValue, ErrorTarget target = ErrorTarget::Disk);

// A reason for an error raised without a system call behind it (a name not
// found on a look-up, a drive the device map leaves out); empty when the
// number says no more than its message.
std::string ReasonForNumber(int number);

// The line that says where: the name the operator knows, the host's name for
// it and the reason, "COM2 = /dev/ttyS1: no such device"; without a host
// name "COM2: ...". The host name is UTF-8 and shown in code page 437, a
// character the code page lacks or a control character as "?".
std::string WhereDetail(std::string_view knownAs, std::string_view hostName, std::string_view reason);

// Puts the names in front of the reason an error carries (the reason for its
// number when it carries none).
void NameTheFailure(RunTimeError& error, std::string_view knownAs, std::string_view hostName);

}  // namespace qm

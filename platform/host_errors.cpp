/*
 * Translates host error codes into the program's numbered errors and short English reasons, and
 * composes the line that tells the operator where a failure arose. The number and the wording come
 * from two separate switches over the same code, so a newly handled code may need a case in both.
 * When names are added to an error, its own detail serves as the reason, with the text for its
 * number as the fallback.
 */
#include "platform/host_errors.h"

#include <cerrno>

#include "platform/cp437.h"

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
    // The target matters only here: a missing device is still kFileNotFound, and just its wording
    // in HostReason differs.
    default: return device ? kDeviceIoError : kDiskMediaError;
  }
}

std::string HostReason(int errnoValue, ErrorTarget target) {
  switch (errnoValue) {
    case ENOENT: return target == ErrorTarget::Device ? "no such device" : "no such file or directory";
    case ENOTDIR: return "a part of the path is not a directory";
    case ELOOP: return "too many symbolic links";
    case EACCES: return "permission denied";
    case EPERM: return "operation not permitted";
    case EROFS: return "read-only file system";
    case EISDIR: return "is a directory";
    case ENOSPC: return "no space left on the device";
    case EDQUOT: return "disk quota exceeded";
    case EFBIG: return "file too large";
    case EMFILE: return "too many open files in this program";
    case ENFILE: return "too many open files on this computer";
    case ENAMETOOLONG: return "name too long";
    case ENXIO: return "no such device or address";
    case ENODEV: return "no such device";
    case EBUSY: return "device busy";
    case EIO: return "input/output error";
    case ENOTTY: return "not a serial device";
    case EINVAL: return "the device refuses these settings";
    case EAGAIN: return "in use by another program";
    case ENOEXEC: return "not a program";
    case ENOMEM: return "out of memory";
    case ETIMEDOUT: return "timed out";
    case ENOTCONN:
    case EPIPE: return "the other end has gone";
    // The number is kept in the text, so an unlisted code can still be looked up.
    default: return "system error " + std::to_string(errnoValue);
  }
}

std::string ReasonForNumber(int number) {
  switch (number) {
    case kFileNotFound: return "no such file";
    case kPathNotFound: return "no such directory";
    case kBadFileName: return "not a valid name";
    case kDeviceUnavailable: return "no such device";
    case kPermissionDenied: return "write-protected";
    case kDiskNotReady: return "QMLINK.CFG maps no directory to this drive";
    case kDiskMediaError:
    case kDeviceIoError: return "input/output error";
    case kDiskFull: return "no space left on the device";
    case kTooManyFiles: return "too many open files";
    // An empty reason makes WhereDetail leave out the colon as well.
    default: return {};
  }
}

std::string WhereDetail(std::string_view knownAs, std::string_view hostName, std::string_view reason) {
  std::string line(knownAs);
  if (!hostName.empty()) {
    line += " = ";
    // There is no step in the loop header: DecodeUtf8 moves `pos` itself, and the loop ends only
    // if it advances on undecodable bytes too.
    for (std::size_t pos = 0; pos < hostName.size();) {
      const auto ch = DecodeUtf8(hostName, pos);
      // The two UTF-8 bytes of "é" become the single byte 0x82. Undecodable input gives "?" like a
      // control character, so a line break in a file name cannot split the message.
      const auto byte = ch && *ch >= 0x20 && *ch != 0x7F ? UnicodeToCp437(*ch) : std::nullopt;
      line += byte ? static_cast<char>(*byte) : '?';
    }
  }
  if (!reason.empty()) line += ": " + std::string(reason);
  return line;
}

void NameTheFailure(RunTimeError& error, std::string_view knownAs, std::string_view hostName) {
  // Taken before `detail` is overwritten. Call this once per error: a second call would treat the
  // whole finished line as the reason and put the names in front again.
  const std::string reason = error.detail.empty() ? ReasonForNumber(error.number) : error.detail;
  error.detail = WhereDetail(knownAs, hostName, reason);
}

}  // namespace qm

/*
 * Turns a host errno into a numbered run-time error and a more exact reason, and builds the line
 * of text that shows where a failure arose and why. A reason travels as an id with a number and a
 * text, and becomes words only when a line is built, through a function that supplies the words,
 * so the same error can be worded in another language. NameTheFailure fills in an error's reason
 * and names and stores the English line. DetailLine builds that line again from those parts for
 * any wording and width, shortening the host's path where space is short.
 */
#include "platform/host_errors.h"

#include <cerrno>
#include <vector>

namespace qm {

// Several errnos share one number here, and ReasonForErrno keeps them apart: EACCES and EROFS both
// give kPermissionDenied but have different words. The target matters only in the default branch.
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
    // EIO has no case of its own and lands here, as does every errno not listed, for example
    // EINVAL.
    default: return device ? kDeviceIoError : kDiskMediaError;
  }
}

// Only ENOENT depends on the target. The errnos without a case in RunTimeErrorForErrno, such as
// ENOTTY or ETIMEDOUT, still get words of their own here.
Why ReasonForErrno(int errnoValue, ErrorTarget target) {
  switch (errnoValue) {
    case ENOENT: return {target == ErrorTarget::Device ? Reason::NoSuchDevice : Reason::NoSuchFileOrDirectory};
    case ENOTDIR: return {Reason::NotADirectory};
    case ELOOP: return {Reason::TooManyLinks};
    case EACCES: return {Reason::PermissionDenied};
    case EPERM: return {Reason::NotPermitted};
    case EROFS: return {Reason::ReadOnly};
    case EISDIR: return {Reason::IsADirectory};
    case ENOSPC: return {Reason::NoSpaceLeft};
    case EDQUOT: return {Reason::QuotaExceeded};
    case EFBIG: return {Reason::FileTooLarge};
    case EMFILE: return {Reason::TooManyOpenHere};
    case ENFILE: return {Reason::TooManyOpenComputer};
    case ENAMETOOLONG: return {Reason::NameTooLong};
    case ENXIO: return {Reason::NoSuchDeviceOrAddress};
    case ENODEV: return {Reason::NoSuchDevice};
    case EBUSY: return {Reason::DeviceBusy};
    case EIO: return {Reason::InputOutputError};
    case ENOTTY: return {Reason::NotASerialDevice};
    case EINVAL: return {Reason::RefusesSettings};
    // On Linux EWOULDBLOCK has the same value, so it is covered too and a second case for it would
    // not compile.
    case EAGAIN: return {Reason::InUse};
    case ENOEXEC: return {Reason::NotAProgram};
    case ENOMEM: return {Reason::OutOfMemory};
    case ETIMEDOUT: return {Reason::TimedOut};
    case ENOTCONN:
    case EPIPE: return {Reason::OtherEndGone};
    // The errno goes along as the number, because the words for SystemError print it.
    default: return {Reason::SystemError, errnoValue};
  }
}

Why ReasonForNumber(int number) {
  switch (number) {
    case kFileNotFound: return {Reason::NoSuchFile};
    case kPathNotFound: return {Reason::NoSuchDirectory};
    case kBadFileName: return {Reason::NotAValidName};
    case kDeviceUnavailable: return {Reason::NoSuchDevice};
    case kPermissionDenied: return {Reason::WriteProtected};
    case kDiskNotReady: return {Reason::NoDriveDirectory};
    case kDiskMediaError:
    case kDeviceIoError: return {Reason::InputOutputError};
    case kDiskFull: return {Reason::NoSpaceLeft};
    case kTooManyFiles: return {Reason::TooManyOpen};
    default: return {};
  }
}

// The switch has no default, so a compiler that warns about unhandled enum values can point out a
// Reason added without words. The placeholders are left in the text for ReasonWords to fill.
std::string_view EnglishWords(Reason id) {
  switch (id) {
    case Reason::None: return "";
    case Reason::Words: return "{t}";
    case Reason::NoSuchFileOrDirectory: return "no such file or directory";
    case Reason::NoSuchDevice: return "no such device";
    case Reason::NotADirectory: return "a part of the path is not a directory";
    case Reason::TooManyLinks: return "too many symbolic links";
    case Reason::PermissionDenied: return "permission denied";
    case Reason::NotPermitted: return "operation not permitted";
    case Reason::ReadOnly: return "read-only file system";
    case Reason::IsADirectory: return "is a directory";
    case Reason::NoSpaceLeft: return "no space left on the device";
    case Reason::QuotaExceeded: return "disk quota exceeded";
    case Reason::FileTooLarge: return "file too large";
    case Reason::TooManyOpenHere: return "too many open files in this program";
    case Reason::TooManyOpenComputer: return "too many open files on this computer";
    case Reason::NameTooLong: return "name too long";
    case Reason::NoSuchDeviceOrAddress: return "no such device or address";
    case Reason::DeviceBusy: return "device busy";
    case Reason::InputOutputError: return "input/output error";
    case Reason::NotASerialDevice: return "not a serial device";
    case Reason::RefusesSettings: return "the device refuses these settings";
    case Reason::InUse: return "in use by another program";
    case Reason::NotAProgram: return "not a program";
    case Reason::OutOfMemory: return "out of memory";
    case Reason::TimedOut: return "timed out";
    case Reason::OtherEndGone: return "the other end has gone";
    case Reason::SystemError: return "system error {n}";
    case Reason::NoSuchFile: return "no such file";
    case Reason::NoSuchDirectory: return "no such directory";
    case Reason::NotAValidName: return "not a valid name";
    case Reason::WriteProtected: return "write-protected";
    case Reason::NoDriveDirectory: return "QMLINK.CFG maps no directory to this drive";
    case Reason::TooManyOpen: return "too many open files";
    case Reason::NotARegularFile: return "not a regular file";
    case Reason::TooLargeToRead: return "too large to be read whole";
    case Reason::NoDirectoryNamed: return "no directory named";
    case Reason::EveryNameTaken: return "every name of the run is taken";
    case Reason::NoFontConfiguration: return "the font configuration cannot be read";
    case Reason::FontMissing: return "no font {t} (install fonts-dejavu-core)";
    case Reason::NotASerialPortText: return "not a serial port text";
    case Reason::NoSuchPort: return "no such port";
    case Reason::InUseLockFile: return "in use by another program (its lock file)";
    case Reason::RefusesSpeed: return "the device refuses the speed or framing";
    case Reason::SerialPermission: return "permission denied (the user may need the group dialout)";
    case Reason::DeviceGone: return "the device has gone";
    case Reason::LineTakesNothing: return "the line takes no more bytes";
    case Reason::LineOff: return "the instrument does not switch {t} on";
    case Reason::NotAPrinterPort: return "not a printer port";
    case Reason::NoDeviceNamed: return "no device named";
    case Reason::PaperOut: return "the printer is out of paper";
    case Reason::PrinterFault: return "the printer reports a fault";
    case Reason::PrinterTakesNothing: return "the printer takes nothing";
    // The number is an errno here: with ENOENT the line reads "the job cannot start (no such file
    // or directory)".
    case Reason::JobCannotStart: return "the job cannot start ({r})";
    case Reason::JobDidNotEnd: return "the print job did not end and was stopped";
    case Reason::JobStoppedReading: return "the print job stopped taking the report";
    // This number is printed as it stands and is not looked up as an errno; the same goes for the
    // signal below.
    case Reason::JobStatus: return "the print job ended with status {n}";
    case Reason::JobSignal: return "the print job was ended by signal {n}";
  }
  return "";
}

// Goes through the words once, from left to right. Text put in is not scanned again, so a "{n}"
// inside why.text stays as it is. SystemError with number 5 gives "system error 5".
std::string ReasonWords(const Why& why, const ReasonWordsOf& wordsOf) {
  // This is only a view, so the storage behind it must stay valid until the loop ends, even across
  // the nested call of wordsOf for "{r}".
  const std::string_view words = wordsOf(why.id);
  std::string out;
  for (std::size_t at = 0; at < words.size(); ++at) {
    const std::string_view rest = words.substr(at);
    if (rest.starts_with("{n}")) {
      out += std::to_string(why.number);
    } else if (rest.starts_with("{t}")) {
      out += why.text;
    } else if (rest.starts_with("{r}")) {
      // The nested reason is a system's: it has no {r} of its own.
      out += ReasonWords(ReasonForErrno(why.number), wordsOf);
    } else {
      // A brace that starts no known placeholder is copied like any other character.
      out += words[at];
      continue;
    }
    // A placeholder is three characters long: two are skipped here and the third by the loop's own
    // step.
    at += 2;
  }
  return out;
}

std::string HostReason(int errnoValue, ErrorTarget target) {
  return ReasonWords(ReasonForErrno(errnoValue, target), EnglishWords);
}

// For example "/srv/instruments/lab/dir/tty0" with room 20 becomes "/srv/.../dir/tty0" (17
// characters); adding "lab" would make 21.
std::string ShortenedPath(std::string_view path, std::size_t room) {
  if (path.size() <= room) return std::string(path);
  std::vector<std::string_view> parts;
  // A leading slash yields an empty first part, which lets built() put the root slash back.
  for (std::size_t start = 0;;) {
    const std::size_t slash = path.find('/', start);
    parts.push_back(path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  const std::size_t n = parts.size();
  // The first `head` parts, "...", and the last `tail` parts.
  const auto built = [&](std::size_t head, std::size_t tail) {
    std::string s;
    for (std::size_t i = 0; i < head; ++i) s += std::string(parts[i]) + "/";
    s += "...";
    for (std::size_t i = n - tail; i < n; ++i) s += "/" + std::string(parts[i]);
    return s;
  };
  // At least one part must be left out, so "..." always stands for something. Testing this first
  // also keeps n - tail in built() from wrapping below zero.
  const auto fits = [&](std::size_t head, std::size_t tail) { return head + tail < n && built(head, tail).size() <= room; };
  if (n >= 2 && fits(0, 1)) {
    // Starts from a pair known to fit, and each loop moves on only to another that fits, so the
    // result stays within room.
    std::size_t head = 0, tail = 1;
    // The first part (after the root's empty one), then the last ones, then more of the first.
    const std::size_t first = parts[0].empty() ? 2 : 1;
    while (head < first && fits(head + 1, tail)) ++head;
    while (fits(head, tail + 1)) ++tail;
    while (fits(head + 1, tail)) ++head;
    return built(head, tail);
  }
  // The path is longer than room here, so the subtraction cannot wrap. With three characters or
  // fewer, dots would leave nothing of the name.
  if (room <= 3) return std::string(path.substr(path.size() - room));
  // "report-for-me.pdf" with room 8 gives "...e.pdf".
  return "..." + std::string(path.substr(path.size() - (room - 3)));
}

std::string WhereDetail(std::string_view knownAs, std::string_view hostName, std::string_view reason,
                        std::size_t width) {
  // A separator is added only after something already in the line, so an empty name leaves no
  // stray " = " or ": " in front.
  const auto composed = [&](std::string_view host) {
    std::string line(knownAs);
    if (!host.empty()) line += (line.empty() ? "" : " = ") + std::string(host);
    if (!reason.empty()) line += (line.empty() ? "" : ": ") + std::string(reason);
    return line;
  };
  std::string line = composed(hostName);
  if (width == 0 || line.size() <= width) return line;
  // The names' ends and the reason first: a host name with no room left goes.
  constexpr std::size_t kLeastShortened = 4;  // "..." and a character
  // Everything but the host name, separators included. "COM2", a host name and "no such device"
  // give 4 + 3 + 2 + 14 = 23, so width 40 leaves the host 17, while width 26 drops it.
  const std::size_t others = line.size() - hostName.size();
  line = others + kLeastShortened <= width ? composed(ShortenedPath(hostName, width - others)) : composed("");
  // Cuts only when the host name was dropped and the rest is still too long; a shortened host name
  // already fits.
  return line.substr(0, width);
}

std::string DetailLine(const RunTimeError& error, const ReasonWordsOf& wordsOf, std::size_t width) {
  // Without a reason or names there is nothing to compose from. Otherwise error.detail is ignored
  // and the line is built anew, so an English detail does not show up in another language.
  if (error.reason.id == Reason::None && error.knownAs.empty() && error.hostName.empty())
    return width == 0 ? error.detail : error.detail.substr(0, width);
  return WhereDetail(error.knownAs, error.hostName, ReasonWords(error.reason, wordsOf), width);
}

void NameTheFailure(RunTimeError& error, std::string_view knownAs, std::string_view hostName) {
  // A non-empty knownAs marks an error as named, so the first caller to name it wins as it passes
  // outwards.
  if (!error.knownAs.empty()) return;
  // The old detail must be saved as the reason before it is overwritten below. A detail "bad
  // header" named "A.DAT" without a host name becomes "A.DAT: bad header".
  if (error.reason.id == Reason::None)
    error.reason = error.detail.empty() ? ReasonForNumber(error.number) : Why{Reason::Words, 0, error.detail};
  error.knownAs = knownAs;
  error.hostName = hostName;
  // Comes last because DetailLine reads the reason and both names set above.
  error.detail = DetailLine(error, EnglishWords);
}

}  // namespace qm

#pragma once
// The numbered run-time error that a host errno stands for, the reason it
// names, and the line under its message that says where it arose and why.
#include <cstddef>
#include <functional>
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

// The reason the system gives with an errno; a name that is not there is
// "no such device" on a device.
Why ReasonForErrno(int errnoValue, ErrorTarget target = ErrorTarget::Disk);

// A reason for an error raised without a system call behind it (a name not
// found on a look-up, a drive the device map leaves out); Reason::None when
// the number says no more than its message.
Why ReasonForNumber(int number);

// The words of a reason in one language, in code page 437: "{n}" stands for
// the reason's number, "{t}" for its text and "{r}" for the words of the
// errno in its number.
using ReasonWordsOf = std::function<std::string_view(Reason)>;

// The English words, the program's own whatever language the system speaks.
std::string_view EnglishWords(Reason id);

// The reason in the words `wordsOf` gives, its number and text put in.
std::string ReasonWords(const Why& why, const ReasonWordsOf& wordsOf);

// The reason of an errno in English ("permission denied").
std::string HostReason(int errnoValue, ErrorTarget target = ErrorTarget::Disk);

// `path` in at most `room` characters: whole parts left out in the middle
// ("/srv/.../dir/tty0"), its first part and as many of its last as fit
// kept; a last part too long alone keeps its end ("...me.pdf").
std::string ShortenedPath(std::string_view path, std::size_t room);

// The line that says where: the name the operator knows, the host's name for
// it (as the screen shows it) and the reason, "COM2 = /dev/ttyS1: no such
// device"; without a host name "COM2: ...", without a name the host's alone.
// With a `width`, a line longer than that has its host name shortened in the
// middle so that the names' ends and the reason stand within it, and is cut
// at the width only where even that cannot be.
std::string WhereDetail(std::string_view knownAs, std::string_view hostName, std::string_view reason,
                        std::size_t width = 0);

// The line under the message of `error`, its reason in the words `wordsOf`
// gives, within `width` columns (0: any length). A detail of the program's
// own (no names, no reason) stands as it is.
std::string DetailLine(const RunTimeError& error, const ReasonWordsOf& wordsOf, std::size_t width = 0);

// Names the failure: the program's name and the host's (as the screen shows
// it) go with the error, its reason is the one of its number when it has
// none (free words of its detail when it has those), and its detail becomes
// the English line. An error named already keeps its names.
void NameTheFailure(RunTimeError& error, std::string_view knownAs, std::string_view hostName);

}  // namespace qm

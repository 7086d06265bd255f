#pragma once
// A numbered run-time error: the classic condition numbers, raised anywhere
// and handled in one place by the program's error handler.
#include <stdexcept>
#include <string>
#include <utility>

namespace qm {

// The numbers of the run-time errors. Their values are the conditions'
// classic numbers, which the operator sees in reports and the error
// handler's rules are keyed on.
enum ErrorNumber : int {
  kRefusedRequest = 5,      // an illegal function call: a value the operation cannot take
  kOverflow = 6,
  kDivisionByZero = 11,
  kDeviceTimeOut = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kBadFileNumber = 52,      // a channel that is not open
  kFileNotFound = 53,
  kDeviceIoError = 57,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,   // the disk or file is write-protected
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathNotFound = 76,
  kBadDataFile = 80,        // the program's own: a file whose item count is wrong
};

class RunTimeError : public std::runtime_error {
 public:
  explicit RunTimeError(ErrorNumber number, int location = 0)
      : std::runtime_error("run-time error " + std::to_string(static_cast<int>(number))),
        number(number), location(location) {}
  RunTimeError(ErrorNumber number, std::string detail) : RunTimeError(number) { this->detail = std::move(detail); }
  int number;
  int location;  // where in the program it arose; 0 until a caller names the place
  // What this computer knows of the failure, in the program's code page: the
  // file or device by its program and host names and the system's reason
  // ("COM2 = /dev/ttyS1: no such device"). Shown as a line of its own under
  // the numbered message; empty when nothing more is known.
  std::string detail;
};

}  // namespace qm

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

// The computer's reasons for a failure, few and short. Their words, in each
// of the program's languages, are the program's own: the error carries the
// reason, and the line under its message is worded where it is shown.
enum class Reason : unsigned char {
  None,            // no reason of the program's own (a detail may still say why)
  Words,           // free words in `text`, shown as they are
  // What the system says (an errno).
  NoSuchFileOrDirectory, NoSuchDevice, NotADirectory, TooManyLinks, PermissionDenied, NotPermitted,
  ReadOnly, IsADirectory, NoSpaceLeft, QuotaExceeded, FileTooLarge, TooManyOpenHere, TooManyOpenComputer,
  NameTooLong, NoSuchDeviceOrAddress, DeviceBusy, InputOutputError, NotASerialDevice, RefusesSettings,
  InUse, NotAProgram, OutOfMemory, TimedOut, OtherEndGone,
  SystemError,     // an errno the program has no words for, in `number`
  // The program's own findings.
  NoSuchFile, NoSuchDirectory, NotAValidName, WriteProtected, NoDriveDirectory, TooManyOpen,
  NotARegularFile, TooLargeToRead, NoDirectoryNamed, EveryNameTaken, NoFontConfiguration,
  FontMissing,     // the font's name in `text`
  NotASerialPortText, NoSuchPort, InUseLockFile, RefusesSpeed, SerialPermission, DeviceGone, LineTakesNothing,
  LineOff,         // the modem line's name (CTS, DSR) in `text`
  NotAPrinterPort, NoDeviceNamed, PaperOut, PrinterFault, PrinterTakesNothing,
  JobCannotStart,  // the errno of the failed start in `number`
  JobDidNotEnd, JobStoppedReading,
  JobStatus,       // the exit status in `number`
  JobSignal,       // the signal in `number`
};

// A reason with what it names.
struct Why {
  Why() = default;
  Why(Reason id, int number = 0, std::string text = {}) : id(id), number(number), text(std::move(text)) {}
  Reason id = Reason::None;
  int number = 0;    // an exit status, a signal, an errno
  std::string text;  // a name, or free words
};

class RunTimeError : public std::runtime_error {
 public:
  explicit RunTimeError(ErrorNumber number, int location = 0)
      : std::runtime_error("run-time error " + std::to_string(static_cast<int>(number))),
        number(number), location(location) {}
  RunTimeError(ErrorNumber number, std::string detail) : RunTimeError(number) { this->detail = std::move(detail); }
  RunTimeError(ErrorNumber number, Why why) : RunTimeError(number) { reason = std::move(why); }
  RunTimeError(ErrorNumber number, Reason id, int value = 0) : RunTimeError(number, Why{id, value, {}}) {}
  int number;
  int location;  // where in the program it arose; 0 until a caller names the place
  // What this computer knows of the failure: the file or device by the
  // program's name (COM2, DATA\RUN1.DAT) and the host's name for it, in the
  // program's code page as the screen shows it, and the reason. Shown as a
  // line of its own under the numbered message, worded in the operator's
  // language.
  std::string knownAs;
  std::string hostName;
  Why reason;
  // The line in English ("COM2 = /dev/ttyS1: no such device"), made when the
  // failure is named, or a detail of the program's own that needs no words
  // ("DATA\RUN7.DAT, line 52: ..."); empty when nothing more is known.
  std::string detail;
  // The file the failed step was handling, by the program's name (SETUP.PRN,
  // C:\DATA\RUN1.DAT, DATA\*.DAT), which the error handler's rules name: set
  // by the routine that names the file, also where the system names nothing.
  // It changes no line of the detail.
  std::string fileName;
};

}  // namespace qm

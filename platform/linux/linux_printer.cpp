#include "platform/linux/linux_printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <utility>

#include "platform/host_errors.h"
#include "platform/linux/child_process.h"
#include "platform/linux/host_text.h"
#include "platform/linux/signals.h"
#include "platform/linux/temporary_files.h"
#include "platform/runtime_error.h"
#include "platform/termination.h"

namespace qm::host {
namespace {

using std::chrono::milliseconds;

// The port number of "LPTn:" (the colon may be left out), 0 for another name.
int PortNumber(const std::string& portName) {
  std::string name = portName;
  if (!name.empty() && name.back() == ':') name.pop_back();
  if (name.size() != 4 || (name[0] | 0x20) != 'l' || (name[1] | 0x20) != 'p' || (name[2] | 0x20) != 't')
    return 0;
  return name[3] >= '1' && name[3] <= '9' ? name[3] - '0' : 0;
}

// How a job program that ended badly ended: its exit status, or the signal.
Why JobEnd(int status) {
  if (WIFSIGNALED(status)) return {Reason::JobSignal, WTERMSIG(status)};
  return {Reason::JobStatus, WIFEXITED(status) ? WEXITSTATUS(status) : status};
}

bool EndedWell(int status) { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }

// What a device's report of its state means.
Reason StatusReason(ErrorNumber status) { return status == kOutOfPaper ? Reason::PaperOut : Reason::PrinterFault; }

}  // namespace

LinuxPrinter::~LinuxPrinter() {
  try {
    close();
  } catch (...) {
    // nothing left to report to at the end
  }
}

void LinuxPrinter::open(const std::string& portName, const PrintRun& run) {
  if (isOpen()) close();
  run_ = run;
  madeFile_.clear();
  const int port = PortNumber(portName);
  if (port == 0) {
    const std::string name = portName.ends_with(':') ? portName.substr(0, portName.size() - 1) : portName;
    RunTimeError e(kDeviceUnavailable, Reason::NotAPrinterPort);
    NameTheFailure(e, name, "");
    throw e;
  }
  knownAs_ = "LPT" + std::to_string(port);
  targetText_ = devices_.printerTarget(port);
  const PrinterTarget target = ParsePrinterTarget(targetText_);
  kind_ = target.kind;
  try {
    switch (target.kind) {
      // Appending also keeps a regular file named as a device from being overwritten.
      case PrinterTarget::Kind::Device: openDevice(target.path, O_NONBLOCK | O_NOCTTY | O_APPEND); break;
      case PrinterTarget::Kind::File: openDevice(target.path, O_CREAT | O_APPEND); break;
      case PrinterTarget::Kind::Command: startJob(target.argv); break;
      case PrinterTarget::Kind::Pdf: pdf_ = std::make_unique<PdfRun>(target.path, devices_.paper, devices_.marginMm, run_); break;
    }
  } catch (RunTimeError& e) {
    NameTheFailure(e, knownAs_, ShownHostName(targetText_));
    throw;
  }
}

void LinuxPrinter::openDevice(const std::string& path, int flags) {
  if (path.empty()) throw RunTimeError(kDeviceUnavailable, Reason::NoDeviceNamed);
  fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
  if (fd_ < 0)
    throw RunTimeError(kDeviceUnavailable,
                       ReasonForErrno(errno, kind_ == PrinterTarget::Kind::File ? ErrorTarget::Disk : ErrorTarget::Device));
}

void LinuxPrinter::startJob(const std::vector<std::string>& argv) {
  IgnoreBrokenPipes();  // a job program that quits early is error 25, not the end
  int pipe[2];
  if (pipe2(pipe, O_CLOEXEC) != 0) throw RunTimeError(kDeviceUnavailable, ReasonForErrno(errno));
  int error = 0;
  // The job's own messages would land on the program's screen: they go to /dev/null.
  job_ = StartChild(argv, {pipe[0], true}, error);
  ::close(pipe[0]);
  if (job_ < 0) {
    ::close(pipe[1]);
    throw RunTimeError(kDeviceUnavailable, Reason::JobCannotStart, error);
  }
  fd_ = pipe[1];
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
}

void LinuxPrinter::write(std::string_view bytes) {
  if (!isOpen()) throw RunTimeError(kDeviceUnavailable);
  try {
    if (pdf_)
      pdf_->write(bytes);
    else
      writeAll(bytes);
  } catch (RunTimeError& e) {
    abandon();
    NameTheFailure(e, knownAs_, ShownHostName(targetText_));
    throw;
  }
}

void LinuxPrinter::writeAll(std::string_view bytes) {
  auto lastProgress = std::chrono::steady_clock::now();
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      lastProgress = std::chrono::steady_clock::now();
      continue;
    }
    if (n < 0 && errno == EINTR) {
      ThrowIfTerminationPending();
      continue;
    }
    if (n < 0 && errno != EAGAIN) throw failureFor(errno);
    // The printer takes nothing now: wait for it, the patience (ten seconds) at most since it last took bytes.
    const auto left = patience_.withoutProgress - std::chrono::duration_cast<milliseconds>(
                                                      std::chrono::steady_clock::now() - lastProgress);
    if (left.count() <= 0) {
      if (const auto status = deviceStatusError()) throw RunTimeError(*status, StatusReason(*status));
      throw RunTimeError(kDeviceTimeOut, Reason::PrinterTakesNothing);
    }
    WaitForFd(fd_, POLLOUT, left);
  }
}

RunTimeError LinuxPrinter::failureFor(int error) {
  if (kind_ == PrinterTarget::Kind::Command && error == EPIPE) return jobQuit();
  if (kind_ == PrinterTarget::Kind::Device) {
    if (const auto status = deviceStatusError()) return RunTimeError(*status, StatusReason(*status));
    // How the parallel port driver reports paper out; what the system says of it is the reason.
    if (error == ENOSPC) return RunTimeError(kOutOfPaper, ReasonForErrno(error, ErrorTarget::Device));
  }
  return RunTimeError(RunTimeErrorForErrno(error, ErrorTarget::Device), ReasonForErrno(error, ErrorTarget::Device));
}

// The job program took no more of the report: a device fault (25), named by
// how the job ended. One still running a moment later is stopped.
RunTimeError LinuxPrinter::jobQuit() {
  const pid_t job = std::exchange(job_, -1);
  const std::optional<int> status = WaitChildFor(job, patience_.stopGrace);
  if (!status) StopChild(job, SIGTERM, patience_.stopGrace);
  if (status && !EndedWell(*status)) return RunTimeError(kDeviceFault, JobEnd(*status));
  return RunTimeError(kDeviceFault, Reason::JobStoppedReading);
}

// Paper out or a fault, as a parallel or USB printer reports it; nothing when the
// device says nothing of the kind or cannot tell.
std::optional<ErrorNumber> LinuxPrinter::deviceStatusError() const {
  int status = 0;
  if (kind_ != PrinterTarget::Kind::Device || ioctl(fd_, LPGETSTATUS, &status) != 0) return std::nullopt;
  if (status & LP_POUTPA) return kOutOfPaper;
  if (!(status & LP_PERRORP)) return kDeviceFault;  // the error line is active low
  return std::nullopt;
}

std::string LinuxPrinter::madeFileShown() const { return ShownHostName(madeFile_); }

void LinuxPrinter::removeLeftovers() {
  for (int port = 1; port <= 9; ++port) {
    const PrinterTarget target = ParsePrinterTarget(devices_.printerTarget(port));
    if (target.kind == PrinterTarget::Kind::Pdf && !target.path.empty()) SweepTemporaries(target.path);
  }
}

// A failed channel is closed at once, so the close that follows has nothing
// more to report; a job program that is still running is stopped.
void LinuxPrinter::abandon() {
  pdf_.reset();  // the half-made file goes
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  if (job_ < 0) return;
  StopChild(std::exchange(job_, -1), SIGTERM, patience_.stopGrace);
}

void LinuxPrinter::close() {
  if (!isOpen()) return;
  if (pdf_) {
    std::unique_ptr<PdfRun> run = std::move(pdf_);
    try {
      madeFile_ = run->finish();
    } catch (RunTimeError& e) {
      NameTheFailure(e, knownAs_, ShownHostName(targetText_));
      throw;
    }
    return;
  }
  ::close(fd_);
  fd_ = -1;
  if (job_ < 0) return;
  // The job sees the end of its input and finishes; one that does not is
  // given as long as a stalled write, then stopped as one.
  const pid_t job = std::exchange(job_, -1);
  const std::optional<int> status = WaitChildFor(job, patience_.withoutProgress);
  if (!status) {
    StopChild(job, SIGTERM, patience_.stopGrace);
    RunTimeError e(kDeviceTimeOut, Reason::JobDidNotEnd);
    NameTheFailure(e, knownAs_, ShownHostName(targetText_));
    throw e;
  }
  if (!EndedWell(*status)) {
    RunTimeError e(kDeviceFault, JobEnd(*status));
    NameTheFailure(e, knownAs_, ShownHostName(targetText_));
    throw e;
  }
}

}  // namespace qm::host

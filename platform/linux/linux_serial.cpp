#include "platform/linux/linux_serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/host_errors.h"
#include "platform/linux/host_text.h"
#include "platform/linux/serial_line_settings.h"
#include "platform/linux/serial_modem_lines.h"
#include "platform/linux/signals.h"
#include "platform/runtime_error.h"

namespace qm::host {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
constexpr milliseconds kMostWithoutProgress{1000};
constexpr short kHungUp = POLLHUP | POLLERR | POLLNVAL;

// The device has gone (unplugged, hung up, the other end of a pty closed).
[[noreturn]] void DeviceGone() { throw RunTimeError(kDeviceIoError, Reason::DeviceGone); }

bool NoModemLines(int error) { return error == ENOTTY || error == EINVAL; }

// Device unavailable (68), with the port as the operator knows it, the device
// the device map gives it and the reason.
RunTimeError Unavailable(int port, const std::string& path, Why reason) {
  RunTimeError e(kDeviceUnavailable, std::move(reason));
  NameTheFailure(e, "COM" + std::to_string(port), ShownHostName(path));
  return e;
}

// Why the device cannot be opened or set up; one the user may not open
// is, on most systems, one of the group dialout.
Why OpenReason(int error) {
  if (error == EACCES || error == EPERM) return {Reason::SerialPermission};
  return ReasonForErrno(error, ErrorTarget::Device);
}

milliseconds TimeLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? left : milliseconds{0};
}

// The line's own time-out counts tenths of a second on the kernel's tick and
// may end a tick early or late: it serves the whole tenths of a wait short of
// a margin, and poll() the exact rest (a 500 ms wait: 400 ms, then 100 ms).
constexpr milliseconds kTenth{100};
constexpr milliseconds kTickMargin{20};
constexpr int kMostTenths = 255;

int WholeTenthsOf(milliseconds wait) {
  if (wait <= kTickMargin) return 0;
  return static_cast<int>(std::min<std::int64_t>(kMostTenths, (wait - kTickMargin) / kTenth));
}

}  // namespace

void LinuxSerialPort::open(const std::string& openText) {
  if (isOpen()) close();
  const auto parsed = ParseComOpenText(openText);
  if (!parsed) {
    RunTimeError e(kBadFileName, Reason::NotASerialPortText);
    NameTheFailure(e, openText, "");
    throw e;
  }
  settings_ = *parsed;
  const std::string path = devices_.comDevice(settings_.port);
  if (path.empty()) throw Unavailable(settings_.port, path, {Reason::NoSuchPort});
  // The lock file first: a device another program has is not even opened.
  if (!lock_.claim(path)) throw Unavailable(settings_.port, path, {Reason::InUseLockFile});
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    lock_.release();
    throw Unavailable(settings_.port, path, OpenReason(error));
  }
  // The descriptor lock holds between any two opens, also of programs that
  // keep no lock files; TIOCEXCL keeps out programs that lock neither way,
  // but not one running as root.
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(std::exchange(fd_, -1));
    lock_.release();
    throw Unavailable(settings_.port, path, {Reason::InUse});
  }
  // Reads get a description of their own without O_NONBLOCK, so that one
  // read waits on the line's own time-out; writes keep O_NONBLOCK, so a line
  // that stops taking bytes is a time-out, never a hang. Opened before
  // TIOCEXCL, which would refuse it.
  readFd_ = ::open(("/proc/self/fd/" + std::to_string(fd_)).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (readFd_ < 0 || fcntl(readFd_, F_SETFL, 0) != 0) refuseOpen(OpenReason(errno));
  ioctl(fd_, TIOCEXCL);
  hasModemLines_ = false;
  // What came while the port was closed (a pseudo-terminal or a network
  // bridge keeps it) is no answer to this opening: dropped at once, before
  // DTR and RTS tell the instrument to start, so nothing of its answer is lost.
  tcflush(fd_, TCIFLUSH);
  if (!ApplyLineSettings(fd_, settings_))
    refuseOpen(errno == ENOTTY ? ReasonForErrno(ENOTTY, ErrorTarget::Device) : Why{Reason::RefusesSpeed});
  const int lines = TIOCM_DTR | TIOCM_RTS;
  hasModemLines_ = ioctl(fd_, TIOCMBIS, &lines) == 0;
  if (!hasModemLines_ && !NoModemLines(errno)) refuseOpen(OpenReason(errno));
  signalsEndReads_.emplace();
}

void LinuxSerialPort::refuseOpen(Why reason) {
  release();
  throw Unavailable(settings_.port, devices_.comDevice(settings_.port), std::move(reason));
}

void LinuxSerialPort::send(std::uint8_t byte) {
  try {
    if (!isOpen()) DeviceGone();
    awaitLines();
    writeByte(byte);
  } catch (RunTimeError& e) {
    nameTheFailure(e);
    throw;
  }
}

void LinuxSerialPort::nameTheFailure(RunTimeError& e) const {
  NameTheFailure(e, "COM" + std::to_string(settings_.port), ShownHostName(devices_.comDevice(settings_.port)));
}

std::optional<std::uint8_t> LinuxSerialPort::receive(milliseconds timeout) {
  try {
    return receiveByte(timeout);
  } catch (RunTimeError& e) {
    nameTheFailure(e);
    throw;
  }
}

// Runs before every byte of a transfer: with the lines on it costs one ioctl.
void LinuxSerialPort::awaitLines() {
  const int wanted = (settings_.ctsTimeoutMs > 0 ? TIOCM_CTS : 0) | (settings_.dsrTimeoutMs > 0 ? TIOCM_DSR : 0);
  if (!hasModemLines_ || wanted == 0) return;
  const int lines = modemLines();
  if ((lines & wanted) == wanted) return;
  AwaitModemLines([this] { return modemLines(); }, lines, milliseconds{settings_.ctsTimeoutMs},
                  milliseconds{settings_.dsrTimeoutMs}, [this] { woken(); });
}

int LinuxSerialPort::modemLines() const {
  int lines = 0;
  if (ioctl(fd_, TIOCMGET, &lines) != 0) DeviceGone();
  return lines;
}

void LinuxSerialPort::writeByte(std::uint8_t byte) {
  std::optional<Clock::time_point> deadline;
  for (;;) {
    const ssize_t n = ::write(fd_, &byte, 1);
    if (n == 1) return;
    if (n < 0 && errno == EINTR) {
      ThrowIfTerminationPending();
      continue;
    }
    if (n < 0 && errno != EAGAIN) DeviceGone();
    // The output queue is full: the driver takes the byte once the line drains.
    if (!deadline) deadline = Clock::now() + kMostWithoutProgress;
    const milliseconds left = TimeLeft(*deadline);
    if (left.count() == 0) throw RunTimeError(kDeviceTimeOut, Reason::LineTakesNothing);
    const WaitOutcome outcome = WaitForFd(fd_, POLLOUT, left);
    if (outcome.result == WaitResult::Ready && (outcome.revents & kHungUp) != 0) DeviceGone();
    if (outcome.signalled) woken();
  }
}

std::optional<std::uint8_t> LinuxSerialPort::receiveByte(milliseconds timeout) {
  if (!isOpen()) DeviceGone();
  if (next_ < end_) return received_[next_++];
  // In an exchange the next byte is sent only after the acknowledgement of
  // the one before, so a receive nearly always waits: one read waits on the
  // line's own time-out and takes the byte, two system calls a byte with the
  // acknowledgement. poll() serves a look, the rest of a wait under a tenth,
  // and what follows a read that found nothing (a time-out or a hang-up).
  const bool waits = timeout.count() > 0;
  const auto deadline = waits ? Clock::now() + timeout : Clock::time_point{};
  bool lineWaited = false;
  for (;;) {
    takeSignals();
    const milliseconds left = waits ? TimeLeft(deadline) : milliseconds{0};
    if (const int tenths = WholeTenthsOf(left); tenths > 0 && !lineWaited) {
      const LineRead read = readWaiting(tenths);
      if (read == LineRead::Byte) return received_[next_++];
      lineWaited = read == LineRead::Nothing;
      continue;
    }
    const WaitOutcome outcome = WaitForFd(fd_, POLLIN, left);
    if (outcome.signalled) woken();
    if (outcome.result == WaitResult::Ready) {
      // Readable yet nothing to read: the device has hung up.
      if (readSome() == 0) DeviceGone();
      return received_[next_++];
    }
    if (outcome.result == WaitResult::TimedOut) return std::nullopt;
  }
}

// One read that waits up to `tenths` on the line's own time-out. The time-out
// is set only when it changes: a transfer's waits are all alike.
LinuxSerialPort::LineRead LinuxSerialPort::readWaiting(int tenths) {
  if (tenths != readWaitTenths_) {
    if (!SetReadWait(fd_, tenths)) DeviceGone();
    readWaitTenths_ = tenths;
  }
  const ssize_t n = ::read(readFd_, received_.data(), received_.size());
  if (n > 0) {
    next_ = 0;
    end_ = static_cast<std::size_t>(n);
    return LineRead::Byte;
  }
  if (n == 0) return LineRead::Nothing;
  if (errno != EINTR) DeviceGone();
  return LineRead::Interrupted;
}

// A read does not end for a signal that came before it began, as poll() does
// for the wake-up pipe: such a signal is taken in before every wait (a look
// at a flag), and so is the one that ended a read.
void LinuxSerialPort::takeSignals() const {
  ThrowIfTerminationPending();
  if (SignalNoted() && WaitForFd(-1, 0, milliseconds{0}).signalled) woken();
}

// Only after a signal, never for a byte: the screen follows a resize at once
// and the transfer goes on at its pace.
void LinuxSerialPort::woken() const {
  if (waitObserver_ != nullptr) waitObserver_->signalWokeWait();
}

// Fills the buffer from what the driver holds (poll() has said there is
// something); 0 when it holds nothing.
std::size_t LinuxSerialPort::readSome() {
  for (;;) {
    const ssize_t n = ::read(readFd_, received_.data(), received_.size());
    if (n >= 0) {
      next_ = 0;
      end_ = static_cast<std::size_t>(n);
      return end_;
    }
    if (errno == EAGAIN) return 0;
    if (errno != EINTR) DeviceGone();
    ThrowIfTerminationPending();
  }
}

void LinuxSerialPort::close() {
  if (!isOpen()) return;
  // Dropping DTR and RTS tells the instrument the port has closed (nothing
  // to do when the device has gone).
  if (hasModemLines_) {
    const int lines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd_, TIOCMBIC, &lines);
  }
  // A pseudo-terminal keeps the exclusive flag past the close otherwise.
  ioctl(fd_, TIOCNXCL);
  if (readFd_ >= 0) ::close(std::exchange(readFd_, -1));
  ::close(std::exchange(fd_, -1));
  next_ = end_ = 0;
  readWaitTenths_ = 0;
  hasModemLines_ = false;
  signalsEndReads_.reset();
}

void LinuxSerialPort::release() {
  close();
  lock_.release();
}

}  // namespace qm::host

#include "platform/linux/linux_serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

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
[[noreturn]] void DeviceGone() { throw RunTimeError(kDeviceIoError); }

bool NoModemLines(int error) { return error == ENOTTY || error == EINVAL; }

milliseconds TimeLeft(Clock::time_point deadline) {
  const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? left : milliseconds{0};
}

}  // namespace

void LinuxSerialPort::open(const std::string& openText) {
  if (isOpen()) close();
  const auto parsed = ParseComOpenText(openText);
  if (!parsed) throw RunTimeError(kBadFileName);
  settings_ = *parsed;
  const std::string path = devices_.comDevice(settings_.port);
  if (path.empty()) throw RunTimeError(kDeviceUnavailable);
  // The lock file first: a device another program has is not even opened.
  if (!lock_.claim(path)) throw RunTimeError(kDeviceUnavailable);
  fd_ = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) {
    lock_.release();
    throw RunTimeError(kDeviceUnavailable);
  }
  // The descriptor lock holds between any two opens, also of programs that
  // keep no lock files; TIOCEXCL keeps out programs that lock neither way,
  // but not one running as root.
  if (flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    ::close(std::exchange(fd_, -1));
    lock_.release();
    throw RunTimeError(kDeviceUnavailable);
  }
  ioctl(fd_, TIOCEXCL);
  hasModemLines_ = false;
  // What came while the port was closed (a pseudo-terminal or a network
  // bridge keeps it) is no answer to this opening: dropped at once, before
  // DTR and RTS tell the instrument to start, so nothing of its answer is lost.
  tcflush(fd_, TCIFLUSH);
  if (!ApplyLineSettings(fd_, settings_)) refuseOpen();
  const int lines = TIOCM_DTR | TIOCM_RTS;
  hasModemLines_ = ioctl(fd_, TIOCMBIS, &lines) == 0;
  if (!hasModemLines_ && !NoModemLines(errno)) refuseOpen();
}

void LinuxSerialPort::refuseOpen() {
  release();
  throw RunTimeError(kDeviceUnavailable);
}

void LinuxSerialPort::send(std::uint8_t byte) {
  if (!isOpen()) DeviceGone();
  awaitLines();
  writeByte(byte);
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
    if (left.count() == 0) throw RunTimeError(kDeviceTimeOut);
    const WaitOutcome outcome = WaitForFd(fd_, POLLOUT, left);
    if (outcome.result == WaitResult::Ready && (outcome.revents & kHungUp) != 0) DeviceGone();
    if (outcome.signalled) woken();
  }
}

std::optional<std::uint8_t> LinuxSerialPort::receive(milliseconds timeout) {
  if (!isOpen()) DeviceGone();
  if (next_ < end_) return received_[next_++];
  // The wait comes first: in an exchange the next byte is sent only after the
  // acknowledgement of the one before, so a read ahead of it would find
  // nothing. The deadline serves only the rest of a wait a signal breaks off.
  const bool waits = timeout.count() > 0;
  const auto deadline = waits ? Clock::now() + timeout : Clock::time_point{};
  milliseconds left = waits ? timeout : milliseconds{0};
  for (;;) {
    const WaitOutcome outcome = WaitForFd(fd_, POLLIN, left);
    if (outcome.signalled) woken();
    if (outcome.result == WaitResult::Ready) {
      // Readable yet nothing to read: the device has hung up.
      if (readSome() == 0) DeviceGone();
      return received_[next_++];
    }
    if (outcome.result == WaitResult::TimedOut) return std::nullopt;
    left = TimeLeft(deadline);
  }
}

// Only after a signal, never for a byte: the screen follows a resize at once
// and the transfer goes on at its pace.
void LinuxSerialPort::woken() const {
  if (afterWake_) afterWake_();
}

// Fills the buffer from what the driver holds; 0 when it holds nothing.
std::size_t LinuxSerialPort::readSome() {
  for (;;) {
    const ssize_t n = ::read(fd_, received_.data(), received_.size());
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
  ::close(fd_);
  fd_ = -1;
  next_ = end_ = 0;
}

void LinuxSerialPort::release() {
  close();
  lock_.release();
}

}  // namespace qm::host

/*
 * Opens a pseudo-terminal pair and moves bytes through its master side with deadlines. The master
 * is non-blocking, so write() and read() transfer what they can and leave the waiting to poll().
 * The slave stays open here until closeSlave(), and while it is open read() cannot report end of
 * file.
 */
#include "harness/pty.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

namespace e2e {

Pty::Pty(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  char name[256] = {};
  if (openpty(&master_, &slave_, name, nullptr, &size) != 0)
    throw std::system_error(errno, std::generic_category(), "openpty");
  slavePath_ = name;
  // Close-on-exec keeps programs started later from inheriting these descriptors; a stray slave
  // copy would hold back end of file.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

Pty::~Pty() {
  closeSlave();
  if (master_ >= 0) close(master_);
}

// Works through the slave descriptor, so it has to come before closeSlave().
void Pty::makeRaw() {
  termios mode{};
  tcgetattr(slave_, &mode);
  cfmakeraw(&mode);
  tcsetattr(slave_, TCSANOW, &mode);
}

void Pty::closeSlave() {
  if (slave_ >= 0) close(slave_);
  // The -1 makes a second call do nothing, which the destructor relies on.
  slave_ = -1;
}

void Pty::resize(int rows, int cols) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(cols);
  if (ioctl(master_, TIOCSWINSZ, &size) != 0) throw std::system_error(errno, std::generic_category(), "TIOCSWINSZ");
}

void Pty::write(std::string_view bytes, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!bytes.empty()) {
    const ssize_t n = ::write(master_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    // A full buffer or an interrupted call is no error: control falls through to poll() for the
    // time left, then the write is tried again with the remaining bytes.
    if (n < 0 && errno != EAGAIN && errno != EINTR)
      throw std::system_error(errno, std::generic_category(), "write to pty");
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) throw std::runtime_error("pty write timed out: the program does not read its input");
    pollfd p{master_, POLLOUT, 0};
    poll(&p, 1, static_cast<int>(left.count()));
  }
}

bool Pty::read(std::string& into, std::chrono::milliseconds timeout) {
  pollfd p{master_, POLLIN, 0};
  // True here means the terminal is not known to be closed, even though nothing was added.
  if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return true;
  char buffer[4096];
  // Drains until the master is empty. Bytes read before end of file are already in `into` when
  // false is returned, so callers should use them before acting on the result.
  for (;;) {
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) {
      into.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return true;
    return false;  // EIO or 0: every slave side is closed
  }
}

}  // namespace e2e

/*
 * Carries single bytes between the simulator and the program, turning hang-ups into return values
 * and a stop signal into an exception. next() and write() both call fill(), which reads into
 * pending_; taken_ marks how far next() has handed those bytes on. Bytes already read are
 * delivered before a hang-up is reported.
 */
#include "line.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "stop_signals.h"

namespace qm7sim {

Line::~Line() {
  if (fd_ >= 0) close(fd_);
}

bool Line::fill() {
  std::uint8_t buffer[4096];
  for (;;) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n > 0) {
      // The buffer is emptied only when every byte has been handed out, so waiting bytes keep
      // their place and order.
      if (taken_ == pending_.size()) {
        pending_.clear();
        taken_ = 0;
      }
      pending_.insert(pending_.end(), buffer, buffer + n);
      readAt_ = Clock::now();
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) return true;
    return false;  // EIO or end of file: no program on the other end
  }
}

Arrival Line::next(const Time* deadline) {
  for (;;) {
    if (taken_ < pending_.size()) return {Heard::Byte, pending_[taken_++], readAt_};
    ThrowIfStopped();
    pollfd fds[2] = {{fd_, POLLIN, 0}, {StopFd(), POLLIN, 0}};
    int timeout = PollTimeout(deadline);
    const int slice = watchSliceMs();
    if (slice >= 0 && (timeout < 0 || timeout > slice)) timeout = slice;
    if (poll(fds, 2, timeout) < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::generic_category(), "poll " + name_);
    }
    ThrowIfStopped();
    // Input comes before the hang-up test: both can be set at once, and the program's last bytes
    // would be lost otherwise.
    if (fds[0].revents & POLLIN) {
      if (!fill()) return {Heard::HungUp, 0, Clock::now()};
      continue;
    }
    if (fds[0].revents & (POLLHUP | POLLERR)) return {Heard::HungUp, 0, Clock::now()};
    // An empty optional does not equal false, so a line that cannot tell is not taken as hung up.
    if (slice >= 0 && programAttached() == false) return {Heard::HungUp, 0, Clock::now()};
    if (deadline && Clock::now() >= *deadline) return {Heard::Silence, 0, Clock::now()};
  }
}

bool Line::write(std::uint8_t b) {
  for (;;) {
    const ssize_t n = ::write(fd_, &b, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) return false;
    // Full: wait for room, and keep taking the program's bytes so that it is
    // never stuck writing to us while we wait for it.
    ThrowIfStopped();
    pollfd fds[2] = {{fd_, POLLIN | POLLOUT, 0}, {StopFd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR)
      throw std::system_error(errno, std::generic_category(), "poll " + name_);
    ThrowIfStopped();
    if ((fds[0].revents & POLLIN) && !fill()) return false;
    if ((fds[0].revents & (POLLHUP | POLLERR)) && !(fds[0].revents & POLLIN)) return false;
  }
}

void Line::discardUnread() {
  pending_.clear();
  taken_ = 0;
  flushUnsent();
}

}  // namespace qm7sim

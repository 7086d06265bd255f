/*
 * Reports close and write failures as error numbers, with 0 for success.
 */
#include "descriptor_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rn55 {

std::string SystemText(int error) { return std::strerror(error); }

int FileDescriptor::Close() {
  if (fd_ < 0) return 0;
  const int result = ::close(fd_);
  // Cleared whatever close returned, so a later Close or the destructor can't close a number the
  // system has since given to another file.
  fd_ = -1;
  return result == 0 || errno == EINTR ? 0 : errno;
}

int WriteAll(int fd, std::string_view text, int patienceMs) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written > 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    pollfd ready{fd, POLLOUT, 0};
    // The wait starts afresh each time, so patienceMs limits one stall, not the whole write.
    const int polled = ::poll(&ready, 1, patienceMs);
    if (polled == 0) return ETIMEDOUT;
    if (polled < 0 && errno != EINTR) return errno;
  }
  return 0;
}

}  // namespace rn55

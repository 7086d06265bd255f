/*
 * Moves single bytes over one descriptor, fd_, which every call shares. A test calls wakeUp first,
 * which leaves the line open, and then receive, send or silentFor. A failed open or write throws,
 * while a failed or late read only shortens the result.
 */
#include "program_side.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace qm7sim_test {

using Clock = std::chrono::steady_clock;

ProgramSide::ProgramSide(std::string link) : link_(std::move(link)) {}

ProgramSide::~ProgramSide() { close(); }

void ProgramSide::open() {
  fd_ = ::open(link_.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot open " + link_);
  termios mode{};
  tcgetattr(fd_, &mode);
  // Without raw mode the terminal would echo, translate line ends and hold bytes back until a line
  // is complete.
  cfmakeraw(&mode);
  tcsetattr(fd_, TCSANOW, &mode);
}

void ProgramSide::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

void ProgramSide::wakeUp(milliseconds closedFor) {
  open();
  send(0);
  send(0);
  close();
  // The program keeps the line closed for 2 s; a test needs far less.
  std::this_thread::sleep_for(closedFor);
  open();
}

void ProgramSide::send(std::uint8_t b) {
  if (write(fd_, &b, 1) != 1) throw std::runtime_error("cannot write to " + link_);
}

Bytes ProgramSide::receive(size_t count, milliseconds timeout, bool ack) {
  const auto deadline = Clock::now() + timeout;
  Bytes got;
  while (got.size() < count) {
    // Worked out again for each byte, so `timeout` bounds the whole call and not the gap between
    // bytes.
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count();
    pollfd p{fd_, POLLIN, 0};
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) != 1) break;
    std::uint8_t b = 0;
    if (read(fd_, &b, 1) != 1) break;
    got.push_back(b);
    if (ack) send(0);
  }
  return got;
}

bool ProgramSide::silentFor(milliseconds timeout) { return receive(1, timeout, false).empty(); }

}  // namespace qm7sim_test

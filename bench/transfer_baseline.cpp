// transfer_baseline: the least a program side can do for one transfer. It
// wakes the instrument (0x00 0x00), closes the line for 2 s, opens it again,
// then takes the block and the readings it announces, acknowledging every
// byte with 0x00: one poll, one read and one write per byte, nothing else.
// The benchmark holds qmlink against it.
//
// Usage: transfer_baseline DEVICE
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kBlockLength = 34;
constexpr int kByteLimitMs = 500;  // the program's limit between two bytes

int OpenRaw(const char* device) {
  const int fd = open(device, O_RDWR | O_NOCTTY);
  if (fd < 0) return -1;
  termios mode{};
  tcgetattr(fd, &mode);
  cfmakeraw(&mode);
  mode.c_cflag |= CLOCAL | CREAD;
  cfsetispeed(&mode, B9600);
  cfsetospeed(&mode, B9600);
  tcsetattr(fd, TCSANOW, &mode);
  return fd;
}

bool SendZero(int fd) {
  const unsigned char zero = 0;
  return write(fd, &zero, 1) == 1;
}

// One byte within the limit, acknowledged at once.
bool Receive(int fd, unsigned char& b) {
  pollfd p{fd, POLLIN, 0};
  if (poll(&p, 1, kByteLimitMs) != 1 || read(fd, &b, 1) != 1) return false;
  return SendZero(fd);
}

int FirstHexDigit(unsigned char b) {
  const int digit = b >= 16 ? b >> 4 : b;
  return digit <= 9 ? digit : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: transfer_baseline DEVICE\n");
    return 2;
  }
  int fd = OpenRaw(argv[1]);
  if (fd < 0 || !SendZero(fd) || !SendZero(fd)) {
    std::fprintf(stderr, "transfer_baseline: %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  close(fd);
  sleep(2);
  fd = OpenRaw(argv[1]);
  if (fd < 0) {
    std::fprintf(stderr, "transfer_baseline: %s: %s\n", argv[1], std::strerror(errno));
    return 1;
  }
  unsigned char block[kBlockLength];
  for (unsigned char& b : block)
    if (!Receive(fd, b)) {
      std::fprintf(stderr, "transfer_baseline: time-out in the configuration block\n");
      return 1;
    }
  const long bytes = static_cast<long>(256 * block[32] + block[33]) * (FirstHexDigit(block[2]) == 2 ? 2 : 1);
  for (long i = 0; i < bytes; ++i) {
    unsigned char b = 0;
    if (!Receive(fd, b)) {
      std::fprintf(stderr, "transfer_baseline: time-out after %ld of %ld reading bytes\n", i, bytes);
      return 1;
    }
  }
  close(fd);
  return 0;
}

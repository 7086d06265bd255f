// transfer_baseline: the least a program side can do for one transfer. It
// wakes the instrument (0x00 0x00), closes the line for 2 s, opens it again,
// then takes the block and the readings it announces: a blocking read of one
// byte, then the acknowledgement 0x00, and nothing else. No time-out, no
// signals, no screen: the benchmark holds qmlink against it, and ends it
// should the simulator stop.
//
// Usage: transfer_baseline DEVICE
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kBlockLength = 34;

// Raw, and a read waits for one byte (VMIN 1, VTIME 0).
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

bool Receive(int fd, unsigned char& b) { return read(fd, &b, 1) == 1 && SendZero(fd); }

int FirstHexDigit(unsigned char b) {
  const int digit = b >= 16 ? b >> 4 : b;
  return digit <= 9 ? digit : 0;
}

int Fail(const char* what) {
  std::fprintf(stderr, "transfer_baseline: %s: %s\n", what, std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: transfer_baseline DEVICE\n");
    return 2;
  }
  int fd = OpenRaw(argv[1]);
  if (fd < 0 || !SendZero(fd) || !SendZero(fd)) return Fail(argv[1]);
  close(fd);
  sleep(2);
  fd = OpenRaw(argv[1]);
  if (fd < 0) return Fail(argv[1]);
  unsigned char block[kBlockLength];
  for (unsigned char& b : block)
    if (!Receive(fd, b)) return Fail("the configuration block");
  const long bytes = static_cast<long>(256 * block[32] + block[33]) * (FirstHexDigit(block[2]) == 2 ? 2 : 1);
  for (long i = 0; i < bytes; ++i) {
    unsigned char b = 0;
    if (!Receive(fd, b)) return Fail("the readings");
  }
  close(fd);
  return 0;
}

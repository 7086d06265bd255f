// A real serial port for a null-modem cable to the computer running qmlink.
// The program's DTR arrives on our DSR and DCD, so its close-and-reopen shows
// as those lines going off and on again.
#include <fcntl.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "line.h"
#include "options.h"

namespace qm7sim {
namespace {

speed_t SpeedConstant(int baud) {
  switch (baud) {
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: throw SetupError("--baud " + std::to_string(baud) + " is not a speed a serial port takes");
  }
}

class SerialLine : public Line {
 public:
  SerialLine(int fd, std::string device, bool watchModem) : Line(fd, std::move(device)), watchModem_(watchModem) {}

  std::optional<bool> programAttached() override {
    int lines = 0;
    if (ioctl(fd_, TIOCMGET, &lines) != 0) return std::nullopt;
    return (lines & (TIOCM_DSR | TIOCM_CD)) != 0;
  }

 protected:
  void flushUnsent() override { tcflush(fd_, TCIOFLUSH); }
  int watchSliceMs() const override { return watchModem_ ? 10 : -1; }

 private:
  bool watchModem_;
};

}  // namespace

std::unique_ptr<Line> OpenSerialLine(const std::string& device, int baud, bool watchModem) {
  const speed_t speed = SpeedConstant(baud);
  const int fd = open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) throw SetupError(device + ": cannot open: " + std::strerror(errno));
  auto line = std::make_unique<SerialLine>(fd, device, watchModem);
  termios mode{};
  if (tcgetattr(fd, &mode) != 0) throw SetupError(device + ": not a serial port: " + std::strerror(errno));
  cfmakeraw(&mode);
  mode.c_cflag |= CLOCAL | CREAD;
  mode.c_cflag &= ~static_cast<tcflag_t>(CRTSCTS);
  cfsetispeed(&mode, speed);
  cfsetospeed(&mode, speed);
  if (tcsetattr(fd, TCSANOW, &mode) != 0) throw SetupError(device + ": cannot set 8N1 raw: " + std::strerror(errno));
  ioctl(fd, TIOCEXCL);
  const int on = TIOCM_DTR | TIOCM_RTS;  // the program waits for CTS before each byte
  ioctl(fd, TIOCMBIS, &on);
  tcflush(fd, TCIOFLUSH);
  if (watchModem && !line->programAttached().has_value())
    throw SetupError(device + ": cannot report DSR and DCD; give --reopen-wait SECONDS");
  return line;
}

}  // namespace qm7sim

/*
 * Builds the serial mode in a local termios read from the device and hands it over in one
 * tcsetattr, so what is not changed here keeps the device's own value. ApplyLineSettings comes
 * first because it sets the read wait to zero; SetReadWait then changes that wait alone.
 */
#include "platform/linux/serial_line_settings.h"

#include <termios.h>

#include <optional>

namespace qm::host {
namespace {

// A rate without a constant, such as 14400, gives nothing, and ApplyLineSettings then returns
// false before it touches the device.
std::optional<speed_t> SpeedOf(int baud) {
  switch (baud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 150: return B150;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    default: return std::nullopt;
  }
}

tcflag_t DataBitsOf(int bits) {
  switch (bits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

}  // namespace

bool ApplyLineSettings(int fd, const ComSettings& settings) {
  const auto speed = SpeedOf(settings.baud);
  termios t{};
  if (!speed || tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  // Every byte passes as it came: no translation, no XON/XOFF, no parity marks.
  t.c_iflag = 0;
  t.c_oflag = 0;
  t.c_lflag = 0;
  // The old framing must go before the new is ORed in: a leftover CS8 would swallow the bits of
  // CS7.
  t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  t.c_cflag |= CREAD | CLOCAL | DataBitsOf(settings.dataBits);
  // PARENB alone means even parity; 'O' adds PARODD to it.
  if (settings.parity != 'N') t.c_cflag |= PARENB;
  if (settings.parity == 'O') t.c_cflag |= PARODD;
  if (settings.stopBits == 2) t.c_cflag |= CSTOPB;
  // A read returns at once with what is there, until SetReadWait gives it a wait.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (cfsetispeed(&t, *speed) != 0 || cfsetospeed(&t, *speed) != 0) return false;
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

bool SetReadWait(int fd, int tenths) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  t.c_cc[VMIN] = 0;
  // cc_t holds one byte: 15 waits 1.5 seconds, but 256 would wrap to 0, no wait.
  t.c_cc[VTIME] = static_cast<cc_t>(tenths);
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

}  // namespace qm::host

#include "platform/linux/linux_serial.h"

#include "platform/runtime_error.h"

namespace qm::host {

void LinuxSerialPort::open(const std::string& openText) {
  auto parsed = ParseComOpenText(openText);
  if (!parsed) throw RunTimeError(64);
  settings_ = *parsed;
  throw RunTimeError(68);
}

void LinuxSerialPort::send(std::uint8_t) { throw RunTimeError(57); }

std::optional<std::uint8_t> LinuxSerialPort::receive(std::chrono::milliseconds) { throw RunTimeError(57); }

void LinuxSerialPort::close() {}

}  // namespace qm::host

// A program on the Linux serial port alone, so that its test can see what the
// port's library brings in: nothing of the terminal, nothing of cairo.
#include "platform/device_map.h"
#include "platform/linux/linux_serial.h"

int main() {
  const qm::DeviceMap devices{};
  qm::host::LinuxSerialPort port(devices);
  return port.isOpen() ? 1 : 0;
}

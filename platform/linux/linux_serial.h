#pragma once
// The serial port on Linux: the device QMLINK.CFG maps for the port of the
// open text, in raw mode at the text's speed and framing, taken for exclusive
// use, with DTR and RTS on while it is open.
#include <array>
#include <cstddef>
#include <string>

#include "platform/device_map.h"
#include "platform/serial.h"
#include "platform/serial_open_text.h"

namespace qm::host {

class LinuxSerialPort : public SerialPort {
 public:
  explicit LinuxSerialPort(const DeviceMap& devices) : devices_(devices) {}
  ~LinuxSerialPort() override { close(); }
  LinuxSerialPort(const LinuxSerialPort&) = delete;
  LinuxSerialPort& operator=(const LinuxSerialPort&) = delete;

  void open(const std::string& openText) override;
  void send(std::uint8_t byte) override;
  std::optional<std::uint8_t> receive(std::chrono::milliseconds timeout) override;
  void close() override;
  bool isOpen() const override { return fd_ >= 0; }

 private:
  [[noreturn]] void refuseOpen();
  void awaitLines();
  int modemLines() const;
  void writeByte(std::uint8_t byte);
  std::size_t readSome();

  const DeviceMap& devices_;
  ComSettings settings_;
  int fd_ = -1;
  // Pseudo-terminals and some adapters have no modem lines: they count as on.
  bool hasModemLines_ = false;
  // What the last read brought in and has not been handed over yet.
  std::array<std::uint8_t, 4096> received_{};
  std::size_t next_ = 0, end_ = 0;
};

}  // namespace qm::host

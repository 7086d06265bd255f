#pragma once
// The serial port of an instrument exchange: opened from an open text such as
// "COM1:9600,N,8,1,DS,CD,CS100", one byte sent or taken at a time.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace qm {

class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Opens the device of the text's port with its line settings and switches
  // DTR and RTS on. 64 for a text that cannot be parsed; 68 for a device that
  // is missing, cannot be opened or is in use by another program.
  virtual void open(const std::string& openText) = 0;
  // Sends one byte once CTS (and DSR where the open text asks for it) is on,
  // waiting for it as long as the open text says: 24 when it does not come,
  // and the byte is not sent. 57 when the device has gone.
  virtual void send(std::uint8_t byte) = 0;
  // The next received byte, waiting up to `timeout` for it (0: only looks).
  // 57 when the device has gone.
  virtual std::optional<std::uint8_t> receive(std::chrono::milliseconds timeout) = 0;
  // Switches DTR and RTS off and closes the device; nothing when not open.
  // The claim on the device stays, so that no other program takes it while
  // the port is closed between the openings of one exchange.
  virtual void close() = 0;
  // The exchange is over: closes the port when it is open and gives up the
  // claim on the device.
  virtual void release() = 0;
  virtual bool isOpen() const = 0;
};

}  // namespace qm

#pragma once
// The serial port on Linux: the device QMLINK.CFG maps for the port of the
// open text, in raw mode at the text's speed and framing, taken for exclusive
// use, with DTR and RTS on while it is open. The device's lock file claims it
// from the first opening until the release, across the closes between.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <utility>

#include "platform/device_map.h"
#include "platform/linux/serial_lock_file.h"
#include "platform/linux/serial_wait_observer.h"
#include "platform/linux/signals.h"
#include "platform/runtime_error.h"
#include "platform/serial.h"
#include "platform/serial_open_text.h"

namespace qm::host {

class LinuxSerialPort : public SerialPort {
 public:
  // Lock files go to `lockDirectory`. `waitObserver` (may be null) hears when
  // a signal wakes a wait for the line (the platform's console then follows a
  // resize); it must outlive the port.
  explicit LinuxSerialPort(const DeviceMap& devices, std::string lockDirectory = DefaultLockDirectory(),
                           SerialWaitObserver* waitObserver = nullptr)
      : devices_(devices), lock_(std::move(lockDirectory)), waitObserver_(waitObserver) {}
  ~LinuxSerialPort() override { release(); }
  LinuxSerialPort(const LinuxSerialPort&) = delete;
  LinuxSerialPort& operator=(const LinuxSerialPort&) = delete;

  void open(const std::string& openText) override;
  void send(std::uint8_t byte) override;
  std::optional<std::uint8_t> receive(std::chrono::milliseconds timeout) override;
  void close() override;
  void release() override;
  bool isOpen() const override { return fd_ >= 0; }

 private:
  [[noreturn]] void refuseOpen(Why reason);
  // Puts the port's names in front of the reason of a failure while it is open.
  void nameTheFailure(RunTimeError& e) const;
  std::optional<std::uint8_t> receiveByte(std::chrono::milliseconds timeout);
  void awaitLines();
  int modemLines() const;
  void writeByte(std::uint8_t byte);
  enum class LineRead { Byte, Nothing, Interrupted };
  LineRead readWaiting(int tenths);
  std::size_t readSome();
  void takeSignals() const;
  void woken() const;

  const DeviceMap& devices_;
  SerialLockFile lock_;
  SerialWaitObserver* waitObserver_;
  ComSettings settings_;
  int fd_ = -1;      // O_NONBLOCK: writes, the modem lines, poll()
  int readFd_ = -1;  // the same device without O_NONBLOCK: reads
  int readWaitTenths_ = 0;  // the line's own time-out as last set
  // While the port is open a signal ends a read that waits for the line.
  std::optional<SignalsEndBlockingCalls> signalsEndReads_;
  // Pseudo-terminals and some adapters have no modem lines: they count as on.
  bool hasModemLines_ = false;
  // What the last read brought in and has not been handed over yet.
  std::array<std::uint8_t, 4096> received_{};
  std::size_t next_ = 0, end_ = 0;
};

}  // namespace qm::host

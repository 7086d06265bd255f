#pragma once
// A serial line for unit tests: the bytes an instrument sends arrive on the
// virtual clock, CTS and DSR are set by the test, and every open, close,
// DTR/RTS change and sent byte is logged with its time.
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial.h"
#include "platform/serial_open_text.h"

namespace qm::fake {

using std::chrono::milliseconds;
class FakeClock;

class FakeSerialLine : public SerialPort {
 public:
  explicit FakeSerialLine(FakeClock& clock) : clock_(clock) {}

  void open(const std::string& openText) override;
  void send(std::uint8_t byte) override;
  std::optional<std::uint8_t> receive(milliseconds timeout) override;
  void close() override;
  void release() override;
  bool isOpen() const override { return open_; }
  // Whether the device is claimed: from an opening until the release.
  bool claimed() const { return claimed_; }

  // A byte from the instrument that arrives `after` from now.
  void arrive(std::uint8_t byte, milliseconds after = milliseconds{0});

  // Lines as the instrument drives them.
  bool cts = true, dsr = true;
  // Error numbers to raise instead of opening (one per open, in order; 0 opens).
  std::deque<int> openFailures;
  // Error number raised by every send / receive from now on, 0 for none.
  int sendFailure = 0, receiveFailure = 0;

  // Called after every open, close and sent byte: the instrument's side.
  std::function<void(FakeSerialLine&)> onOpen, onClose;
  std::function<void(FakeSerialLine&, std::uint8_t)> onSend;

  // "open COM1:9600,...", "DTR on", "RTS on", "send 00", "DTR off", "RTS off", "close".
  std::vector<std::string> log;
  std::vector<milliseconds> logTimes;
  std::vector<std::uint8_t> sent;
  int opens = 0;
  ComSettings settings;  // of the last open

 private:
  void note(const std::string& what);
  FakeClock& clock_;
  bool open_ = false;
  bool claimed_ = false;
  struct Pending { milliseconds at; std::uint8_t byte; };
  std::deque<Pending> pending_;
};

// An instrument that wakes on the two 0x00 bytes and, once the port has been
// closed and opened again, sends `bytes` one at a time: the first `firstDelay`
// after the reopening, each further one `pace` after the acknowledgement of
// the one before; `gaps` gives other delays for single bytes (by index).
// Sending stops after `stopAfter` bytes (when set).
struct AckPacedInstrument {
  std::vector<std::uint8_t> bytes;
  milliseconds firstDelay{50};
  milliseconds pace{1};
  std::map<size_t, milliseconds> gaps;
  std::optional<size_t> stopAfter;

  void attach(FakeSerialLine& line);
  size_t sentCount() const { return next_; }

 private:
  void sendNext(FakeSerialLine& line, milliseconds delay);
  size_t next_ = 0;
  bool awake_ = false;
};

}  // namespace qm::fake

#pragma once
// The simulator's end of the serial line: a pseudo-terminal or a real port.
// Waits block in poll() (with the stop pipe) and report a hang-up of the
// program as an event, so callers never spin.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "line_clock.h"

namespace qm7sim {

enum class Heard { Byte, Silence, HungUp };

struct Arrival {
  Heard what = Heard::Silence;
  std::uint8_t byte = 0;
  Time at{};  // when the byte was read
};

class Line {
 public:
  virtual ~Line();
  Line(const Line&) = delete;
  Line& operator=(const Line&) = delete;

  // The device the program opens.
  const std::string& name() const { return name_; }

  // The next byte from the program, waiting until `deadline` (nullptr: no limit).
  Arrival next(const Time* deadline);
  // Writes one byte, waiting while the line is full (and keeping what the
  // program sends meanwhile). False when the program has hung up.
  bool write(std::uint8_t b);

  // Whether the program has the line open now; nothing when the line cannot tell.
  virtual std::optional<bool> programAttached() = 0;
  // After a hang-up: forgets what either side sent that the other never took.
  void discardUnread();

 protected:
  Line(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
  virtual void flushUnsent() = 0;
  // How often a wait asks programAttached(), when a hang-up is no poll event (-1: never).
  virtual int watchSliceMs() const { return -1; }

  int fd_;
  std::string name_;

 private:
  // Takes what the program has sent; false when the line is hung up.
  bool fill();

  std::vector<std::uint8_t> pending_;
  size_t taken_ = 0;
  Time readAt_{};
};

// A new pseudo-terminal in raw mode; with a link path, that path is made a
// symlink to it (replacing an old symlink) and removed again at the end.
std::unique_ptr<Line> OpenPtyLine(const std::string& linkPath);

// A real serial port: raw, 8N1, the receiver on, modem lines ignored for
// reception, DTR and RTS on. `watchModem`: a hang-up is DSR and DCD going off.
std::unique_ptr<Line> OpenSerialLine(const std::string& device, int baud, bool watchModem);

}  // namespace qm7sim

#pragma once
// The program's end of the simulator's line, played by a test: it opens the
// link as qmlink does, wakes the instrument, closes and reopens, and takes
// bytes with or without acknowledging them. Every wait has a deadline.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace qm7sim_test {

using Bytes = std::vector<std::uint8_t>;
using std::chrono::milliseconds;

class ProgramSide {
 public:
  explicit ProgramSide(std::string link);
  ~ProgramSide();

  void open();   // O_RDWR | O_NOCTTY, raw
  void close();  // the hang-up the simulator sees
  // 0x00 0x00, close, a short pause, open again.
  // `closedFor`: how long the line stays closed between the wake-up and the
  // reopening (the simulator must see the close, and looks every 15 ms).
  void wakeUp(std::chrono::milliseconds closedFor = std::chrono::milliseconds(50));

  void send(std::uint8_t b);
  // Up to `count` bytes within `timeout`, each acknowledged with 0x00 when `ack`.
  Bytes receive(size_t count, milliseconds timeout, bool ack = true);
  // Whether any byte comes within `timeout`.
  bool silentFor(milliseconds timeout);

 private:
  std::string link_;
  int fd_ = -1;
};

}  // namespace qm7sim_test

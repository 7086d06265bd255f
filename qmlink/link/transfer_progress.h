#pragma once
// The progress line under the transfer screen's date and time while the
// readings come: drawn at the start, then at most four times a second, and
// once more with the full count. It is drawn only between one acknowledged
// reading and the wait for the next byte, never while a byte awaits its
// acknowledgement.
#include <chrono>

#include "program.h"

namespace qm {

class TransferProgress {
 public:
  // Draws 0 / total and shows the screen.
  TransferProgress(Program& p, int total);

  // After reading `count` (1 to total) has been acknowledged: one clock read,
  // and a drawing when a quarter second has passed since the last one.
  void received(int count) {
    const std::chrono::milliseconds now = p_.os.clock.monotonic();
    if (now - drawnAt_ >= kInterval) draw(count, now);
  }

  // All readings are in: the full count, unless it stands already.
  void finished();

 private:
  static constexpr std::chrono::milliseconds kInterval{250};
  void draw(int count, std::chrono::milliseconds now);

  Program& p_;
  int total_;
  int drawnCount_ = -1;
  std::chrono::milliseconds startedAt_, drawnAt_;
};

}  // namespace qm

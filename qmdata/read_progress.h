#pragma once
// The progress line of qmdata read on a terminal: the line qmlink's transfer
// screen shows (count, share, bar, time left), redrawn in place at the start,
// then at most four times a second, and once more with the full count.
#include <chrono>
#include <functional>
#include <string_view>

#include "platform/clock.h"

namespace qmdata {

class ProgressLine {
 public:
  using Writer = std::function<void(std::string_view)>;

  // Draws 0 / total.
  ProgressLine(qm::Clock& clock, int total, Writer write);

  // After reading `count` is in: one clock read, and a drawing when a
  // quarter second has passed since the last one.
  void received(int count) {
    const std::chrono::milliseconds now = clock_.monotonic();
    if (now - drawnAt_ >= kInterval) draw(count, now);
  }

  // All readings are in: the full count, unless it stands already, and the line ended.
  void finished();
  // The line ended where it stands, so that a line after it starts on its own.
  void end();

 private:
  static constexpr std::chrono::milliseconds kInterval{250};
  void draw(int count, std::chrono::milliseconds now);

  qm::Clock& clock_;
  int total_;
  Writer write_;
  int drawnCount_ = -1;
  bool ended_ = false;
  std::chrono::milliseconds startedAt_, drawnAt_;
};

}  // namespace qmdata

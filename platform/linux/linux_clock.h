#pragma once
// The host's clocks: local wall-clock time, a monotonic clock for elapsed
// times, and pauses that bring the display up to date first.
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/clock.h"

namespace qm::host {

class LinuxClock : public Clock {
 public:
  // `beforeWait` runs at the start of every pause (the console's present).
  explicit LinuxClock(std::function<void()> beforeWait = {}) : beforeWait_(std::move(beforeWait)) {}
  std::int64_t localSeconds() override;
  std::chrono::milliseconds monotonic() override;
  // Blocks in poll(); a termination request ends the pause with TerminationRequested.
  void sleepFor(std::chrono::milliseconds duration) override;

 private:
  std::function<void()> beforeWait_;
};

// The local zone's offset from UTC in seconds at the moment `utcSeconds`
// (seconds since 1970 UTC); 0 where the zone cannot say.
std::int64_t LocalUtcOffsetAt(std::int64_t utcSeconds);

}  // namespace qm::host

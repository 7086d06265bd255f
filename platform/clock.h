#pragma once
// Time as the host gives it. The program's settable clock is built on top of
// this (ProgramClock); pauses and time-outs use the monotonic time.
#include <chrono>
#include <cstdint>

namespace qm {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local wall-clock time as seconds since 1970-01-01 00:00 local time.
  virtual std::int64_t localSeconds() = 0;
  // Time that only ever moves forward, for elapsed times.
  virtual std::chrono::milliseconds monotonic() = 0;
  // Pauses the program (the display is brought up to date first).
  virtual void sleepFor(std::chrono::milliseconds duration) = 0;
};

}  // namespace qm

/*
 * Converts line timing and deadlines into the forms the system calls take, and sleeps to absolute
 * times. A sleep checks for a stop request after each interruption and once more at the end, so
 * even a deadline already past can throw Stopped.
 */
#include "line_clock.h"

#include <time.h>

#include <cerrno>

#include "stop_signals.h"

namespace qm7sim {

Duration ByteTime(int baud) {
  if (baud <= 0) return Duration::zero();
  // Ten bits at 9600 baud last about 1.04 ms.
  return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(10.0 / baud));
}

void SleepUntil(Time deadline) {
  const auto sinceEpoch = deadline.time_since_epoch();
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch);
  timespec at{};
  at.tv_sec = static_cast<time_t>(secs.count());
  at.tv_nsec = static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch - secs).count());
  // steady_clock is CLOCK_MONOTONIC on Linux.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) ThrowIfStopped();
  ThrowIfStopped();
}

void SleepFor(Duration d) { SleepUntil(Clock::now() + d); }

int PollTimeout(const Time* deadline) {
  if (!deadline) return -1;
  const auto left = *deadline - Clock::now();
  if (left <= Duration::zero()) return 0;
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

double Seconds(Duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace qm7sim

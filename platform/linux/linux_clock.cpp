/*
 * Wall time comes from the system clock, while pauses are measured on the steady clock, so setting
 * the time does not stretch or cut them.
 */
#include "platform/linux/linux_clock.h"

#include <time.h>

#include "platform/linux/signals.h"

namespace qm::host {

std::int64_t LinuxClock::localSeconds() {
  const time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  // At UTC+2 tm_gmtoff is 7200, so the result runs two hours ahead of UTC.
  return static_cast<std::int64_t>(now) + local.tm_gmtoff;
}

std::chrono::milliseconds LinuxClock::monotonic() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
}

void LinuxClock::sleepFor(std::chrono::milliseconds duration) {
  if (beforeWait_) beforeWait_();
  ThrowIfTerminationPending();
  const auto deadline = std::chrono::steady_clock::now() + duration;
  for (;;) {
    // Rounded up, since 0.4 ms truncated to 0 would end the pause early; the fixed deadline keeps
    // early wake-ups from lengthening it.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    WaitForFd(-1, 0, left);  // nothing to watch: only the time and the wake-up pipe
  }
}

std::int64_t LocalUtcOffsetAt(std::int64_t utcSeconds) {
  const time_t t = static_cast<time_t>(utcSeconds);
  tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

}  // namespace qm::host

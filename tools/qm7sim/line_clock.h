#pragma once
// Time on the line. Sleeps run to absolute deadlines on the monotonic clock,
// so late wake-ups do not add up over a long transfer.
#include <chrono>

namespace qm7sim {

using Clock = std::chrono::steady_clock;
using Time = Clock::time_point;
using Duration = Clock::duration;

// Ten bit times (start, 8 data, stop) at `baud`; zero without line timing.
Duration ByteTime(int baud);

// Sleeps until `deadline` (returns at once when it has passed); throws Stopped.
void SleepUntil(Time deadline);
void SleepFor(Duration d);

// Milliseconds left until `deadline` for poll(): -1 without one, at least 0,
// rounded up so that a wait never ends before it.
int PollTimeout(const Time* deadline);

double Seconds(Duration d);

}  // namespace qm7sim

#pragma once
// Waiting for the modem lines an instrument raises before it takes a byte.
// There is no file event for a line change, so the lines are looked at again
// every few milliseconds, with a blocking pause in between.
#include <chrono>
#include <functional>

namespace qm::host {

// The TIOCM_* bits of the lines as they are now; throws when the device is gone.
using ModemLineReader = std::function<int()>;

// Waits until CTS is on (when ctsLimit > 0), then until DSR is on (when
// dsrLimit > 0), each for at most its limit; `lines` is what was read last.
// 24 when a line does not come on in time. `woken` runs when a signal
// interrupts a pause.
void AwaitModemLines(const ModemLineReader& read, int lines, std::chrono::milliseconds ctsLimit,
                     std::chrono::milliseconds dsrLimit, const std::function<void()>& woken = {});

}  // namespace qm::host

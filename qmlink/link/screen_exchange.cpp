/*
 * Runs the serial exchange under the program's screen: the clock's sleep goes through Pause, and a
 * port failure is thrown again inside WithRecovery, so that the program's handler decides on
 * another try.
 */
#include "link/screen_exchange.h"

#include "control.h"
#include "ui/console.h"

namespace qm {

std::int64_t ScreenPausingClock::localSeconds() { return p_.os.clock.localSeconds(); }

std::chrono::milliseconds ScreenPausingClock::monotonic() { return p_.os.clock.monotonic(); }

void ScreenPausingClock::sleepFor(std::chrono::milliseconds duration) {
  Pause(p_, static_cast<int>(duration.count()));
}

ExchangeLine ScreenExchangeLine(Program& p, ScreenPausingClock& clock) {
  return ExchangeLine{p.os.serial, clock, p.comOpenString, isTrue(p.setup.invertReceivedBytes)};
}

bool TryAgainAfter(Program& p, const ExchangeFailure& failure) {
  const RunTimeError& error = *failure.error;
  const bool wakeUp = error.location == kFirstOpening || error.location == kWakeUpBytes;
  // Captured by reference, so it outlasts the first run: that one throws the failure, a rerun
  // returns true without touching the port.
  bool handed = false;
  // The handler runs the step again to try again: the second run is the new try.
  return WithRecovery(p, wakeUp ? Step::WakeUp : Step::None, error.location, p.comOpenString, [&] {
    if (handed) return true;
    handed = true;
    throw error;
  });
}

}  // namespace qm

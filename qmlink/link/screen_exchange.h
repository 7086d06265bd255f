#pragma once
// The exchange library (exchange/exchange.h) run under the screen: its pauses
// bring the screen up to date first, as every pause of the program does, and
// a failure of the port goes to the program's error handler at the place the
// exchange names.
#include <chrono>
#include <cstdint>

#include "exchange/exchange.h"
#include "program.h"

namespace qm {

// The host clock whose pauses first show the screen.
class ScreenPausingClock : public Clock {
 public:
  explicit ScreenPausingClock(Program& p) : p_(p) {}
  std::int64_t localSeconds() override;
  std::chrono::milliseconds monotonic() override;
  void sleepFor(std::chrono::milliseconds duration) override;

 private:
  Program& p_;
};

// The program's serial port with its open text and the setup's inversion.
ExchangeLine ScreenExchangeLine(Program& p, ScreenPausingClock& clock);

// Hands a port failure to the error handler as the old single steps did: the
// wake-up's opening and bytes as the wake-up step, the rest as plain steps.
// True when the handler has the exchange tried again (with a changed open
// text); otherwise the handler has entered a menu, or, without a handler,
// the error is thrown on.
bool TryAgainAfter(Program& p, const ExchangeFailure& failure);

}  // namespace qm

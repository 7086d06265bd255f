#include "program_moves.h"

#include <string>

namespace qm7sim {
namespace {

// While nobody has the line open, a wait sees the hang-up at once; so the
// line is looked at again after this pause rather than in a loop.
constexpr auto kHungUpRecheck = std::chrono::milliseconds(15);

void Ignored(Session& s, std::uint8_t b) { s.log.received(b, "(ignored)"); }

}  // namespace

void WaitForWakeUp(Session& s) {
  int zeros = 0;
  bool hungUp = false;
  while (zeros < 2) {
    const Arrival a = s.line.next(nullptr);
    if (a.what == Heard::HungUp) {
      if (!hungUp) {
        s.log.event("hang-up");
        s.line.discardUnread();
      }
      hungUp = true;
      zeros = 0;
      SleepFor(kHungUpRecheck);
      continue;
    }
    hungUp = false;
    if (a.byte == 0) {
      s.log.received(a.byte);
      ++zeros;
    } else {
      Ignored(s, a.byte);
      zeros = 0;
    }
  }
  s.log.event("wake-up");
}

void WaitForHangUp(Session& s) {
  for (;;) {
    const Arrival a = s.line.next(nullptr);
    if (a.what == Heard::HungUp) break;
    Ignored(s, a.byte);
  }
  s.log.event("hang-up");
  s.line.discardUnread();
}

void WaitForReopening(Session& s) {
  if (s.options.reopenWaitSeconds) {
    SleepFor(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(*s.options.reopenWaitSeconds)));
    s.line.discardUnread();
    s.log.event("reopened (after the --reopen-wait time)");
    return;
  }
  WaitForHangUp(s);
  while (s.line.programAttached() != true) SleepFor(kHungUpRecheck);
  s.log.event("reopened");
}

}  // namespace qm7sim

#include "program_moves.h"

#include <string>

namespace qm7sim {
namespace {

// While nobody has the line open, a wait sees the hang-up at once; so the
// line is looked at again after this pause rather than in a loop.
constexpr auto kHungUpRecheck = std::chrono::milliseconds(15);

void Ignored(Session& s, std::uint8_t b) { s.log.received(b, "(ignored)"); }

// An instrument or bridge that talks while the program has the port closed:
// a pseudo-terminal keeps these bytes for the program's next opening.
constexpr std::uint8_t kStrayByte = 0xEE;

void SendStrayBytes(Session& s) {
  if (s.options.strayBytes == 0) return;
  s.log.event("stray bytes while the port is closed");
  for (int i = 0; i < s.options.strayBytes; ++i) {
    if (!s.line.write(kStrayByte)) return;
    s.log.sent(kStrayByte);
  }
}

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
    SendStrayBytes(s);
    SleepFor(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(*s.options.reopenWaitSeconds)));
    s.line.discardUnread();
    s.log.event("reopened (after the --reopen-wait time)");
    return;
  }
  WaitForHangUp(s);
  SendStrayBytes(s);
  while (s.line.programAttached() != true) SleepFor(kHungUpRecheck);
  s.log.event("reopened");
}

}  // namespace qm7sim

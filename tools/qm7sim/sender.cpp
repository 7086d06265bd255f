/*
 * Paces bytes onto the line and matches them with the program's answers. send waits for a byte's
 * ideal end before writing it; every answer goes through take, which counts it and, unless
 * acknowledgements are not waited for, works out when the next byte may start. awaitByte reports
 * silence or a hang-up as a reason, which its callers throw, return or turn into false.
 */
#include "sender.h"

#include <algorithm>

namespace qm7sim {
namespace {

// The program acknowledges at once; this much silence means it is not there.
constexpr auto kAckLimit = std::chrono::seconds(2);

}  // namespace

Sender::Sender(Session& session)
    : s_(session), logBytes_(session.options.reportFile.empty()), nextStart_(Clock::now()) {}

bool Sender::send(std::uint8_t b) {
  // The budget is checked before any waiting, so a limit of 0 returns false at once.
  if (s_.options.stopAfter && sent_ >= *s_.options.stopAfter) return false;
  if (s_.options.invert) b = static_cast<std::uint8_t>(255 - b);
  const Time writeAt = nextStart_ + s_.byteTime;
  if (s_.byteTime > Duration::zero()) SleepUntil(writeAt);
  const Time written = Clock::now();
  if (!s_.line.write(b)) throw Abandoned{"hung-up"};
  if (logBytes_) s_.log.sent(b);
  if (sent_++ == 0) firstStart_ = s_.byteTime > Duration::zero() ? writeAt - s_.byteTime : written;
  lastWriteIdeal_ = writeAt;
  lastWriteReal_ = written;
  if (s_.options.noAckWait) nextStart_ = writeAt;
  return true;
}

// With a byte time of 10 ms and a start at 0, the ideal write is at 10. If the real write came at
// 12 and the answer was read at 15, the next start is 10 + 3 + 10 = 23: the 2 ms of lateness drop
// out.
void Sender::take(std::uint8_t b, Time readAt) {
  ++acks_;
  // A wrong acknowledgement is a fault worth its line, timed or not.
  if (logBytes_ || b != 0) s_.log.received(b, b != 0 ? "(acknowledgement not 0x00)" : nullptr);
  lastAckArrival_ = readAt + s_.byteTime;
  // The program took (readAt - lastWriteReal_) to answer; on the ideal time
  // line that answer then needs its own ten bit times.
  if (!s_.options.noAckWait) nextStart_ = lastWriteIdeal_ + (readAt - lastWriteReal_) + s_.byteTime;
}

bool Sender::awaitByte(Time deadline, std::string& why) {
  const Arrival a = s_.line.next(&deadline);
  if (a.what == Heard::Byte) {
    take(a.byte, a.at);
    return true;
  }
  why = a.what == Heard::HungUp ? "hung-up" : "no-ack";
  return false;
}

bool Sender::heardWithin(Duration wait) {
  std::string why;
  if (awaitByte(Clock::now() + wait, why)) return true;
  if (why == "hung-up") throw Abandoned{why};
  return false;
}

void Sender::awaitAck() {
  std::string why;
  if (!awaitByte(Clock::now() + kAckLimit, why)) throw Abandoned{why};
}

std::optional<std::string> Sender::collectAcks() {
  std::string why;
  // Each missing acknowledgement gets a fresh kAckLimit, so the whole wait can last longer than
  // that.
  while (acks_ < sent_)
    if (!awaitByte(Clock::now() + kAckLimit, why)) return why;
  return std::nullopt;
}

bool Sender::idleUntil(Time deadline) {
  for (;;) {
    const Arrival a = s_.line.next(&deadline);
    if (a.what == Heard::HungUp) return false;
    if (a.what == Heard::Silence) {
      // An acknowledgement may already have put the next start past the deadline; the later of the
      // two holds.
      nextStart_ = std::max(nextStart_, deadline);
      return true;
    }
    take(a.byte, a.at);
  }
}

ExchangeFigures Sender::figures(const std::string& outcome) const {
  ExchangeFigures f;
  f.outcome = outcome;
  f.bytesSent = sent_;
  f.acksReceived = acks_;
  if (sent_ > 0) f.transferSeconds = Seconds(std::max(lastAckArrival_, lastWriteReal_) - firstStart_);
  return f;
}

}  // namespace qm7sim

/*
 * Simulates a serial port on a shared virtual clock, so that waits cost no real time. Opening,
 * sending and closing are logged with the clock's time and then handed to a hook that plays the
 * far end. The instrument below answers from those hooks by queueing bytes with a due time, and a
 * receive moves the clock forward to collect them.
 */
#include "platform/fake/fake_serial.h"

#include "platform/fake/fake_platform.h"

#include <cstdio>

#include "platform/runtime_error.h"

namespace qm::fake {

void FakeSerialLine::note(const std::string& what) {
  log.push_back(what);
  logTimes.push_back(clock_.now);
}

void FakeSerialLine::open(const std::string& openText) {
  auto parsed = ParseComOpenText(openText);
  if (!parsed) throw RunTimeError(kBadFileName);
  // Each valid open text uses up one entry: with {0, 68} the first open succeeds and the second
  // raises 68. A failed open changes neither the log nor `opens`.
  if (!openFailures.empty()) {
    const int failure = openFailures.front();
    openFailures.pop_front();
    if (failure) throw RunTimeError(static_cast<ErrorNumber>(failure));
  }
  settings = *parsed;
  open_ = true;
  claimed_ = true;
  ++opens;
  note("open " + openText);
  note("DTR on");
  note("RTS on");
  if (onOpen) onOpen(*this);
}

void FakeSerialLine::send(std::uint8_t byte) {
  if (!open_) throw RunTimeError(kDeviceIoError);
  if (sendFailure) throw RunTimeError(static_cast<ErrorNumber>(sendFailure));
  // A timeout of 0 leaves that line unchecked. When both lines are missing, only the CTS timeout
  // passes on the clock.
  const bool ctsMissing = settings.ctsTimeoutMs > 0 && !cts;
  const bool dsrMissing = settings.dsrTimeoutMs > 0 && !dsr;
  if (ctsMissing || dsrMissing) {
    const int wait = ctsMissing ? settings.ctsTimeoutMs : settings.dsrTimeoutMs;
    clock_.now += milliseconds{wait};
    throw RunTimeError(kDeviceTimeOut);
  }
  char text[8];
  std::snprintf(text, sizeof text, "send %02X", byte);
  note(text);
  sent.push_back(byte);
  if (onSend) onSend(*this, byte);
}

std::optional<std::uint8_t> FakeSerialLine::receive(milliseconds timeout) {
  if (!open_) throw RunTimeError(kDeviceIoError);
  if (receiveFailure) throw RunTimeError(static_cast<ErrorNumber>(receiveFailure));
  // With the clock at 100 and a byte due at 150, a timeout of 80 returns it at 150, while a
  // timeout of 20 gives nothing and ends at 120.
  if (!pending_.empty() && pending_.front().at <= clock_.now + std::max(timeout, milliseconds{0})) {
    if (pending_.front().at > clock_.now) clock_.now = pending_.front().at;
    const std::uint8_t b = pending_.front().byte;
    pending_.pop_front();
    return b;
  }
  if (timeout.count() > 0) clock_.now += timeout;
  return std::nullopt;
}

void FakeSerialLine::close() {
  if (!open_) return;
  open_ = false;
  pending_.clear();  // what the driver held goes with the port
  note("DTR off");
  note("RTS off");
  note("close");
  if (onClose) onClose(*this);
}

void FakeSerialLine::release() {
  close();
  claimed_ = false;
}

void FakeSerialLine::arrive(std::uint8_t byte, milliseconds after) {
  const milliseconds at = clock_.now + after;
  // Searching from the back keeps the queue in time order, and bytes due at the same moment in the
  // order they were added.
  auto it = pending_.end();
  while (it != pending_.begin() && std::prev(it)->at > at) --it;
  pending_.insert(it, {at, byte});
}

void AckPacedInstrument::attach(FakeSerialLine& line) {
  // The hooks keep `this`, so the instrument must stay in place for as long as the line can call
  // them.
  line.onOpen = [this](FakeSerialLine& l) {
    if (awake_ && l.opens >= 2) sendNext(l, firstDelay);
  };
  line.onSend = [this](FakeSerialLine& l, std::uint8_t) {
    if (!awake_) {
      // The zeros must be the last two bytes sent. The second one only wakes the instrument and is
      // not taken as an acknowledgement.
      if (l.sent.size() >= 2 && l.sent[l.sent.size() - 1] == 0 && l.sent[l.sent.size() - 2] == 0) awake_ = true;
      return;
    }
    if (l.opens >= 2) sendNext(l, pace);
  };
}

void AckPacedInstrument::sendNext(FakeSerialLine& line, milliseconds delay) {
  if (next_ >= bytes.size() || (stopAfter && next_ >= *stopAfter)) return;
  auto gap = gaps.find(next_);
  line.arrive(bytes[next_], gap == gaps.end() ? delay : gap->second);
  ++next_;
}

}  // namespace qm::fake

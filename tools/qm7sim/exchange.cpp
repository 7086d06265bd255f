#include "exchange.h"

#include "generated_recording.h"
#include "sender.h"

namespace qm7sim {
namespace {

// The --stop-after budget is spent: silent, but on the line until the program gives up.
ExchangeFigures SilentUntilHangUp(Sender& sender) {
  while (sender.idleUntil(Clock::now() + std::chrono::hours(1))) {
  }
  return sender.figures("stopped");
}

// In the live display without a block, the program sends 0x00 when it is
// ready for readings.
void WaitForReadyByte(Session& s) {
  for (;;) {
    const Arrival a = s.line.next(nullptr);
    if (a.what == Heard::HungUp) throw Abandoned{"hung-up"};
    s.log.received(a.byte, a.byte == 0 ? "(ready for readings)" : "(ignored)");
    if (a.byte == 0) return;
  }
}

// The block, each byte after the acknowledgement of the one before; false
// once the --stop-after budget is spent.
bool SendBlock(Sender& sender, const Recording& recording) {
  for (const std::uint8_t b : recording.block) {
    if (!sender.send(b)) return false;
    sender.awaitAck();
  }
  return true;
}

// One reading every --live-interval until the program closes the line.
ExchangeFigures LiveReadings(Session& s, Sender& sender, const Recording& recording, int width) {
  const bool ownReadings = !recording.readings.empty() && ReadingWidth(recording.block) == width;
  const auto values = ownReadings ? recording.readings : SmoothReadings(100, width);
  const auto interval = std::chrono::milliseconds(s.options.liveIntervalMs);
  Time next = Clock::now() + interval;
  for (size_t i = 0;; ++i, next += interval) {
    if (!sender.idleUntil(next)) return sender.figures("complete");  // the program closed the line
    std::vector<std::uint8_t> bytes;
    AppendReading(bytes, values[i % values.size()], width);
    for (size_t k = 0; k < bytes.size(); ++k) {
      if (!sender.send(bytes[k])) return SilentUntilHangUp(sender);
      if (k + 1 < bytes.size()) sender.awaitAck();  // the low byte follows the high byte's acknowledgement
    }
  }
}

// How long after the block's last acknowledgement a live display has sent
// the 0x00 that starts its one-byte readings.
constexpr auto kLiveAskWindow = std::chrono::milliseconds(100);

}  // namespace

ExchangeFigures RunTransfer(Session& s, const Recording& recording) {
  Sender sender(s);
  try {
    bool stopped = false;
    for (const std::uint8_t b : TransferBytes(recording)) {
      stopped = !sender.send(b);
      if (stopped) break;
      if (!s.options.noAckWait) sender.awaitAck();
    }
    const auto missing = sender.collectAcks();
    if (stopped) return sender.figures("stopped");
    return sender.figures(missing.value_or("complete"));
  } catch (const Abandoned& a) {
    return sender.figures(a.outcome);
  }
}

ExchangeFigures RunLive(Session& s, const Recording& recording) {
  Sender sender(s);
  try {
    int width = 1;
    if (s.options.noBlock) {
      WaitForReadyByte(s);
    } else {
      if (!SendBlock(sender, recording)) return SilentUntilHangUp(sender);
      width = ReadingWidth(recording.block);
    }
    return LiveReadings(s, sender, recording, width);
  } catch (const Abandoned& a) {
    return sender.figures(a.outcome);
  }
}

ExchangeFigures RunAuto(Session& s, const Recording& recording) {
  if (ReadingWidth(recording.block) != 1) return RunTransfer(s, recording);
  Sender sender(s);
  try {
    if (!SendBlock(sender, recording)) return SilentUntilHangUp(sender);
    if (sender.heardWithin(kLiveAskWindow)) {
      s.log.event("the live display asks for readings");
      return LiveReadings(s, sender, recording, 1);
    }
    for (const int value : recording.readings) {
      std::vector<std::uint8_t> bytes;
      AppendReading(bytes, value, 1);
      if (!sender.send(bytes[0])) return SilentUntilHangUp(sender);
      sender.awaitAck();
    }
    return sender.figures("complete");
  } catch (const Abandoned& a) {
    return sender.figures(a.outcome);
  }
}

}  // namespace qm7sim

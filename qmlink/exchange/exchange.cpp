/*
 * Runs the byte-by-byte dialogue with the instrument over the serial port and turns its outcome
 * into a result value. The free functions at the end each build a short-lived Exchange around the
 * caller's line and observer, run its steps in order and translate the two internal exceptions,
 * PortFailed and TimedOut, into an ExchangeFailure. Other exceptions, such as those an observer
 * throws, pass through untouched. A transfer goes wake-up, block, block check, readings; the live
 * readings expect a port that an earlier wake-up left open.
 */
#include "exchange/exchange.h"

#include <cstdint>
#include <utility>

namespace qm {
namespace {

using std::chrono::milliseconds;

// A failure of the port, carried out of the steps below to the outer call.
struct PortFailed {
  RunTimeError error;
};

// Runs one step on the port; its error is named with the step's place unless
// it names its own.
template <class F>
auto At(int location, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (RunTimeError& e) {
    // Location 0 means the error names no place yet; one already set is kept.
    if (e.location == 0) e.location = location;
    throw PortFailed{e};
  }
}

// A time-out at byte `at` of the block or the readings.
struct TimedOut {
  int at;
};

class Exchange {
 public:
  Exchange(ExchangeLine& line, ExchangeObserver& observer) : line_(line), observer_(observer) {}

  ExchangeObserver& observer() { return observer_; }

  void wakeUp() {
    At(kFirstOpening, [&] { line_.serial.open(line_.openText); });
    // The port stays open for this pause before the first byte goes out.
    line_.clock.sleepFor(milliseconds{250});
    sendZero(kWakeUpBytes);
    sendZero(kWakeUpBytes);
    observer_.goAhead();
    // Closing and reopening is part of the signal to the instrument, so the pause between them
    // must stay.
    line_.serial.close();
    line_.clock.sleepFor(milliseconds{2000});
    observer_.reopening();
    At(kSecondOpening, [&] { line_.serial.open(line_.openText); });
  }

  // The 34 block bytes, each acknowledged once it is stored.
  void receiveBlock(DataSet& d) {
    for (int i = 0; i < kConfigBlockLength; ++i) {
      d.configBlock[static_cast<size_t>(i)] = receive(kBlockReception, i);
      // Sent only after the byte is stored, so a time-out at byte i means that bytes 0 to i - 1
      // were acknowledged.
      sendZero(kBlockReception);
      observer_.blockProgress(i + 1, kConfigBlockLength);
    }
  }

  // The readings the checked block announces, each byte acknowledged on its own.
  void receiveReadings(DataSet& d) {
    // A full scale of 1000 counts marks an instrument that sends each reading as two bytes, high
    // byte first.
    const bool pairs = d.fullScaleCounts == 1000;
    const int width = pairs ? 2 : 1;
    for (int i = 0; i < d.readingCount; ++i) {
      int bytes[2] = {0, 0};
      for (int k = 0; k < width; ++k) {
        // The position counts bytes, not readings: the low byte of reading 3 in pairs is 3 * 2 + 1
        // = 7.
        bytes[k] = receive(kReadingsReception, i * width + k);
        sendZero(kReadingsReception);
      }
      d.readings[static_cast<size_t>(i)] = pairs ? PairReading(bytes[0], bytes[1]) : static_cast<std::int16_t>(bytes[0]);
      observer_.readingsProgress(i + 1, d.readingCount);
    }
  }

  // Ends with Stopped when the observer returns false, or Silent when the line stays quiet; with
  // kLiveIdleLimit at 10 and pauses of 250 ms, a line silent from the start ends after 2.5 s.
  LiveEnd live(bool pairs) {
    int idlePolls = 0;
    int pairBytes[2] = {0, 0};
    int received = 0;
    // The one-byte instrument waits for a first acknowledgement.
    if (!pairs) sendZero(kLiveReception);
    for (;;) {
      if (idlePolls == kLiveIdleLimit) return LiveEnd::Silent;
      line_.clock.sleepFor(kLivePollPause);
      // A zero wait takes only bytes already there, so this loop empties the line before the next
      // pause.
      while (auto byte = At(kLiveReception, [&] { return line_.serial.receive(milliseconds{0}); })) {
        sendZero(kLiveReception);
        const int value = asReceived(*byte);
        if (pairs) {
          // The half-filled pair outlives the pause, so a reading whose two bytes arrive in
          // different looks is still joined.
          pairBytes[received++] = value;
          if (received == 2) {
            received = 0;
            if (!observer_.liveReading(PairReading(pairBytes[0], pairBytes[1]))) return LiveEnd::Stopped;
          }
        } else if (!observer_.liveReading(value)) {
          return LiveEnd::Stopped;
        }
        idlePolls = 0;
      }
      ++idlePolls;
    }
  }

 private:
  static std::int16_t PairReading(int high, int low) {
    // Going through 16 unsigned bits gives the signed value: bytes 255 and 254 make 65534, which
    // becomes -2.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(256 * high + low));
  }
  int asReceived(std::uint8_t byte) const { return line_.invertReceivedBytes ? 255 - byte : byte; }
  void sendZero(int location) {
    At(location, [&] { line_.serial.send(0); });
  }
  int receive(int location, int at) {
    auto byte = At(location, [&] { return line_.serial.receive(kByteLimit); });
    // Unlike a port error, an empty result here means that kByteLimit passed without a byte.
    if (!byte) throw TimedOut{at};
    return asReceived(*byte);
  }

  ExchangeLine& line_;
  ExchangeObserver& observer_;
};

ExchangeFailure Failed(ExchangeFailure::Kind kind, int at = 0, BlockCheck refusal = BlockCheck::Accepted) {
  return ExchangeFailure{kind, at, refusal, std::nullopt};
}

ExchangeFailure PortFailure(const PortFailed& f) {
  return ExchangeFailure{ExchangeFailure::Kind::PortError, 0, BlockCheck::Accepted, f.error};
}

// The wake-up and the checked block, shared by the transfer and the live readings.
ExchangeResult<DataSet> WakeUpAndBlock(Exchange& x, DataSet d, bool withReadings) {
  using Kind = ExchangeFailure::Kind;
  try {
    x.wakeUp();
    // Drops the count that came with `start`, so it cannot be taken for one from the new block.
    d.readingCount = 0;
    x.receiveBlock(d);
    x.observer().blockReceived(d);
  } catch (const PortFailed& f) {
    return PortFailure(f);
  } catch (const TimedOut& t) {
    return Failed(Kind::BlockTimeOut, t.at);
  }
  // Checked only once all block bytes are in and the observer has seen them, so blockReceived also
  // hears of a block that is then refused.
  if (const BlockCheck check = CheckConfigBlock(d, withReadings); check != BlockCheck::Accepted)
    return Failed(Kind::BlockRefused, 0, check);
  return d;
}

}  // namespace

std::optional<ExchangeFailure> WakeUp(ExchangeLine& line, ExchangeObserver& observer) {
  Exchange x(line, observer);
  try {
    x.wakeUp();
  } catch (const PortFailed& f) {
    return PortFailure(f);
  }
  return std::nullopt;
}

ExchangeResult<DataSet> ReadDataSet(ExchangeLine& line, DataSet start, ExchangeObserver& observer) {
  Exchange x(line, observer);
  ExchangeResult<DataSet> result = WakeUpAndBlock(x, std::move(start), true);
  if (std::holds_alternative<ExchangeFailure>(result)) return result;
  DataSet& d = std::get<DataSet>(result);
  observer.blockAccepted(d);
  try {
    x.receiveReadings(d);
  } catch (const PortFailed& f) {
    return PortFailure(f);
  } catch (const TimedOut& t) {
    return Failed(ExchangeFailure::Kind::ReadingsTimeOut, t.at);
  }
  return result;
}

ExchangeResult<DataSet> ReadLiveBlock(ExchangeLine& line, DataSet start, ExchangeObserver& observer) {
  Exchange x(line, observer);
  ExchangeResult<DataSet> result = WakeUpAndBlock(x, std::move(start), false);
  if (auto* d = std::get_if<DataSet>(&result)) observer.blockAccepted(*d);
  return result;
}

ExchangeResult<LiveEnd> RunLiveReadings(ExchangeLine& line, bool twoByteReadings, ExchangeObserver& observer) {
  Exchange x(line, observer);
  try {
    // No TimedOut can arise here, because the live loop counts idle looks instead of calling
    // receive().
    return x.live(twoByteReadings);
  } catch (const PortFailed& f) {
    return PortFailure(f);
  }
}

}  // namespace qm

#pragma once
// The exchange with the instrument on the serial line, with no screen: the
// wake-up, the acknowledged configuration block, the readings of one or two
// bytes and the live readings. The caller answers the operator's part and
// hears of the progress through an ExchangeObserver; each step ends with its
// result or a Failure that says what went wrong and where.
#include <chrono>
#include <optional>
#include <string>
#include <variant>

#include "data/config_block_decoding.h"
#include "platform/clock.h"
#include "platform/runtime_error.h"
#include "platform/serial.h"
#include "records/dataset.h"

namespace qm {

// Places of the exchange that an error report names after its message.
enum ExchangeLocation {
  kFirstOpening = 501,
  kWakeUpBytes = 502,
  kSecondOpening = 503,
  kBlockReception = 504,
  kReadingsReception = 505,
  kBlockDecoding = 506,
  kLiveReception = 507,
};

// The longest wait for the next byte of a configuration block or readings.
constexpr std::chrono::milliseconds kByteLimit{500};
// The live readings: the pause between looks at the line, and how many
// looks in a row without a byte end them.
constexpr std::chrono::milliseconds kLivePollPause{250};
constexpr int kLiveIdleLimit = 10;

// The line of one exchange: its port and clock, the port's open text, and
// whether received bytes are inverted (a setup choice for inverting cables).
struct ExchangeLine {
  SerialPort& serial;
  Clock& clock;
  std::string openText;
  bool invertReceivedBytes = false;
};

// What the caller hears while the exchange runs. Only goAhead must be
// answered; the rest is news. An observer may end the exchange early by
// throwing: the port stays open for the caller to release, as after a failure.
class ExchangeObserver {
 public:
  virtual ~ExchangeObserver() = default;
  // The wake-up bytes are out: returns once the operator says to go on.
  virtual void goAhead() = 0;
  // The port has been closed for its pause and is about to open again: the
  // moment the transfer is dated by.
  virtual void reopening() {}
  // After the acknowledgement of each block byte and of each whole reading.
  virtual void blockProgress(int /*bytes*/, int /*of*/) {}
  // All block bytes are in, before the block's check.
  virtual void blockReceived(const DataSet&) {}
  virtual void readingsProgress(int /*readings*/, int /*of*/) {}
  // The block has been checked; the readings follow.
  virtual void blockAccepted(const DataSet&) {}
  // A whole live reading in counts; false stops the live readings.
  virtual bool liveReading(int /*counts*/) { return true; }
};

// Why an exchange ended without its result.
struct ExchangeFailure {
  enum class Kind {
    BlockTimeOut,     // no byte within kByteLimit: `at` is the missing block byte (0-based)
    ReadingsTimeOut,  // the same in the readings: `at` is the missing byte after the block
    BlockRefused,     // the block's check refused it: `refusal` says why
    PortError,        // the port failed: `error`, with its place and host reason
  };
  Kind kind;
  int at = 0;
  BlockCheck refusal = BlockCheck::Accepted;
  std::optional<RunTimeError> error;
};

template <class T>
using ExchangeResult = std::variant<T, ExchangeFailure>;

// Opens the port, sends the two wake-up bytes a quarter second later, waits
// for the go-ahead, closes the port for 2 s and opens it again: the low pulse
// on DTR and RTS starts the instrument's transmission. Only a port error fails.
std::optional<ExchangeFailure> WakeUp(ExchangeLine& line, ExchangeObserver& observer);

// A whole transfer: the wake-up, the block into `start` (checked with its
// readings, as CheckConfigBlock does) and the readings it announces. The port
// stays open; the caller releases it when the exchange is over.
ExchangeResult<DataSet> ReadDataSet(ExchangeLine& line, DataSet start, ExchangeObserver& observer);

// The start of the live readings: the wake-up and the block into `start`,
// checked without readings. A block time-out means the instrument sends no
// block, and the caller asks for the full scale instead.
ExchangeResult<DataSet> ReadLiveBlock(ExchangeLine& line, DataSet start, ExchangeObserver& observer);

// The live readings after ReadLiveBlock: each byte taken as soon as it is
// there and acknowledged, looking again after each pause while none is.
enum class LiveEnd { Stopped, Silent };
ExchangeResult<LiveEnd> RunLiveReadings(ExchangeLine& line, bool twoByteReadings, ExchangeObserver& observer);

}  // namespace qm

#pragma once
// What an exchange with the instrument from the command line stands on: the
// setup of the qmlink working directory (SETUP.PGM, its language file and
// QMLINK.CFG), the port the user named, and the words its failures are told in.
#include <optional>
#include <string>

#include "data/config_block_decoding.h"
#include "exchange/exchange.h"
#include "platform/clock.h"
#include "platform/device_map.h"
#include "records/message_table.h"
#include "records/setup_records.h"
#include "qmdata/setup_words.h"

namespace qmdata {

// A failure before or during the exchange, as the one line qmdata says.
struct ExchangeStopped {
  std::string line;
};

struct InstrumentPort {
  qm::ProgramSetup setup;  // with the port and the user's baud rate
  SetupWords words;
  qm::DeviceMap devices;
  // How failures name the port: "COM2 = /dev/ttyUSB0" for a port of
  // QMLINK.CFG, the device's path alone for a path.
  std::string names;
  // The instruction of the language file ("Start the transfer on the instrument now").
  std::string instruction;
};

// The port `port` (COM1 to COM9, "com2:", or a device path) with the setup
// of `setupDir` (none: the built-in setup and words). Throws ExchangeStopped
// for a QMLINK.CFG that cannot be used.
InstrumentPort FindInstrumentPort(const std::string& port, const std::optional<std::string>& setupDir,
                                  std::optional<int> baud);

// The one line for a failed exchange: the port's names and what happened.
// `wireLength` is the bytes the checked block announced (0 before it).
std::string FailureText(const qm::ExchangeFailure& failure, const InstrumentPort& port, int wireLength);

// The operator's part at the go-ahead: the instruction on standard error
// (unless `quiet`), then `waitSeconds` in the clock's pause, which a stop
// signal ends at once.
void GiveTheGoAhead(const std::string& instruction, double waitSeconds, bool quiet, qm::Clock& clock);

// The bytes of a whole transfer: the block and the readings it announces.
int WireLength(const qm::DataSet& d);

}  // namespace qmdata

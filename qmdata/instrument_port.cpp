#include "qmdata/instrument_port.h"

#include <cctype>
#include <chrono>
#include <iostream>

#include "platform/cp437.h"
#include "platform/host_errors.h"
#include "platform/linux/host_files.h"

namespace qmdata {
namespace {

constexpr int kInstructionMessage = 175;

// The port number of "COM1", "com1" or "COM1:"; none for anything else.
std::optional<int> ComNumber(const std::string& port) {
  std::string p = port;
  if (!p.empty() && p.back() == ':') p.pop_back();
  if (p.size() != 4) return std::nullopt;
  for (int i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(p[static_cast<size_t>(i)])) != "COM"[i]) return std::nullopt;
  if (p[3] < '1' || p[3] > '9') return std::nullopt;
  return p[3] - '0';
}

}  // namespace

InstrumentPort FindInstrumentPort(const std::string& port, const std::optional<std::string>& setupDir,
                                  std::optional<int> baud) {
  InstrumentPort found;
  found.words = BuiltInWords();
  if (setupDir) {
    const SetupFiles files = ReadSetupFiles(*setupDir);
    found.setup = files.program;
    found.words = WordsOf(files);
    // The instruction in the setup's language.
    if (files.messages) found.instruction = qm::Cp437ToUtf8((*files.messages)(kInstructionMessage));
    try {
      found.devices = ReadDeviceMap(*setupDir);
    } catch (const qm::host::HostFileError& e) {
      throw ExchangeStopped{e.what()};
    }
  }
  if (found.instruction.empty()) found.instruction = "Start the transfer on the instrument now";
  int number = 1;
  if (const auto n = ComNumber(port)) {
    number = *n;
    found.names = "COM" + std::to_string(number) + " = " + found.devices.comDevice(number);
  } else {
    // A device path goes in as COM1's device; the user knows it by its path.
    found.devices.com[1] = port;
    found.names = port;
  }
  found.setup.comPort = "COM" + std::to_string(number) + ":";
  if (baud) found.setup.baudRate = std::to_string(*baud);
  return found;
}

void GiveTheGoAhead(const std::string& instruction, double waitSeconds, bool quiet, qm::Clock& clock) {
  if (!quiet) std::cerr << instruction << "\n";
  // --wait is at most 10^9 s, well within the clock's milliseconds.
  if (waitSeconds > 0)
    clock.sleepFor(std::chrono::ceil<std::chrono::milliseconds>(std::chrono::duration<double>(waitSeconds)));
}

int WireLength(const qm::DataSet& d) {
  return qm::kConfigBlockLength + d.readingCount * (d.fullScaleCounts == 1000 ? 2 : 1);
}

std::string FailureText(const qm::ExchangeFailure& f, const InstrumentPort& port, int wireLength) {
  using Kind = qm::ExchangeFailure::Kind;
  const std::string& names = port.names;
  switch (f.kind) {
    case Kind::BlockTimeOut:
      return names + ": the instrument stopped after byte " + std::to_string(f.at) + " of " +
             std::to_string(qm::kConfigBlockLength) + " of the configuration block";
    case Kind::ReadingsTimeOut:
      return names + ": the instrument stopped after byte " + std::to_string(qm::kConfigBlockLength + f.at) +
             " of " + std::to_string(wireLength);
    case Kind::BlockRefused:
      return names + (f.refusal == qm::BlockCheck::NoReadings
                          ? ": the configuration block announces no readings"
                          : ": the configuration block is of no known instrument");
    case Kind::PortError: {
      if (!f.error) return names + ": failed";
      const qm::RunTimeError& e = *f.error;
      // The port's own line names it as the program knows it (COM1 = path);
      // a port given by its path is named by the path alone.
      if (e.reason.id != qm::Reason::None) return names + ": " + qm::ReasonWords(e.reason, qm::EnglishWords);
      if (!e.detail.empty()) return qm::Cp437ToUtf8(e.detail);
      return names + ": run-time error " + std::to_string(e.number);
    }
  }
  return names + ": failed";
}

}  // namespace qmdata

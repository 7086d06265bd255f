#include "qmdata/read_command.h"

#include <cctype>
#include <chrono>
#include <iostream>
#include <thread>

#include "config/setup_files.h"
#include "data/config_block_decoding.h"
#include "data/data_file.h"
#include "data/dataset.h"
#include "exchange/exchange.h"
#include "platform/cp437.h"
#include "platform/device_map.h"
#include "platform/linux/host_files.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/linux_serial.h"
#include "platform/program_clock.h"
#include "qmdata/setup_words.h"

namespace qmdata {
namespace {

constexpr std::size_t kMaxSetupBytes = 1 << 20;

struct Failed {
  std::string line;
};

void Say(const std::string& line) { std::cerr << "qmdata: " << line << "\n"; }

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

// The bytes of the whole transfer: the block and the readings it announces.
int WireLength(const qm::DataSet& d) {
  return qm::kConfigBlockLength + d.readingCount * (d.fullScaleCounts == 1000 ? 2 : 1);
}

// The operator's part: the instruction, then the pause the user asked for.
class CommandLineObserver : public qm::ExchangeObserver {
 public:
  CommandLineObserver(double waitSeconds, qm::ProgramClock& clock) : wait_(waitSeconds), clock_(clock) {}
  void goAhead() override {
    std::cerr << "Start the transfer on the instrument now\n";
    if (wait_ > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait_));
  }
  void reopening() override {
    date_ = clock_.dateText();
    time_ = clock_.timeText();
  }
  void blockAccepted(const qm::DataSet& d) override { wireLength_ = WireLength(d); }
  std::string date_, time_;
  int wireLength_ = 0;

 private:
  double wait_;
  qm::ProgramClock& clock_;
};

std::string FailureText(const qm::ExchangeFailure& f, const std::string& names, int expected) {
  using Kind = qm::ExchangeFailure::Kind;
  switch (f.kind) {
    case Kind::BlockTimeOut:
      return names + ": the instrument stopped after byte " + std::to_string(f.at) + " of " +
             std::to_string(qm::kConfigBlockLength) + " of the configuration block";
    case Kind::ReadingsTimeOut:
      return names + ": the instrument stopped after byte " + std::to_string(qm::kConfigBlockLength + f.at) +
             " of " + std::to_string(expected);
    case Kind::BlockRefused:
      return names + (f.refusal == qm::BlockCheck::NoReadings
                          ? ": the configuration block announces no readings"
                          : ": the configuration block is of no known instrument");
    case Kind::PortError:
      if (f.error && !f.error->detail.empty()) return qm::Cp437ToUtf8(f.error->detail);
      return names + ": run-time error " + std::to_string(f.error ? f.error->number : 0);
  }
  return names + ": failed";
}

}  // namespace

int ReadFromInstrument(const ReadOptions& o, const DataFileWriter& write) {
  try {
    const bool toDirectory = qm::host::IsDirectory(o.output);
    const auto setupDir =
        SetupDirectoryFor(o.setup, toDirectory ? o.output + "/X.DAT" : o.output, qm::host::ExecutableDirectory());
    qm::ProgramSetup setup;
    SetupWords words = BuiltInWords();
    qm::DeviceMap devices;
    if (setupDir) {
      words = ReadSetupWords(*setupDir);
      const auto setupPath = qm::host::FindIgnoringCase(*setupDir, qm::kProgramSetupFile);
      int check = 0;
      if (setupPath) qm::ParseProgramSetup(qm::host::ReadRegularFile(*setupPath, kMaxSetupBytes), setup, check);
      if (const auto cfg = qm::host::FindIgnoringCase(*setupDir, "QMLINK.CFG")) {
        try {
          devices = qm::ParseDeviceMap(qm::host::ReadRegularFile(*cfg, kMaxSetupBytes));
        } catch (const qm::DeviceMapError& e) {
          throw Failed{qm::DeviceMapFailureText(e)};
        }
      }
    }
    int number = 1;
    if (const auto n = ComNumber(o.port)) {
      number = *n;
    } else {
      devices.com[1] = o.port;
    }
    const std::string names = "COM" + std::to_string(number) + " = " + devices.comDevice(number);
    setup.comPort = "COM" + std::to_string(number) + ":";
    if (o.baud) setup.baudRate = std::to_string(*o.baud);

    qm::host::LinuxClock host;
    qm::ProgramClock clock(host);
    qm::host::LinuxSerialPort serial(devices);
    qm::ExchangeLine line{serial, host, qm::ComOpenText(setup), setup.invertReceivedBytes != 0};
    qm::DataSet start;
    qm::ClearDataSet(start, setup.defaultIdText1);
    CommandLineObserver observer(o.waitSeconds, clock);
    if (!o.quiet) std::cerr << "qmdata: reading from " << names << "\n";
    auto result = qm::ReadDataSet(line, std::move(start), observer);
    serial.release();
    if (const auto* f = std::get_if<qm::ExchangeFailure>(&result))
      throw Failed{FailureText(*f, names, observer.wireLength_)};
    qm::DataSet& d = std::get<qm::DataSet>(result);
    d.transferDate = observer.date_;
    d.transferTime = observer.time_;
    qm::ClearAnalysisMarks(d);
    qm::DecodeConfigBlock(d, words.types, words.texts);
    d.idText1 = o.site ? *o.site : setup.defaultIdText1;
    d.idText2 = o.point ? *o.point : setup.defaultIdText2;
    d.idText3 = qm::IdText3IsInstrumentNumber(d.configBlock) ? d.instrumentNumber
                                                            : (o.instrument ? *o.instrument : setup.defaultIdText3);
    std::string target = o.output;
    if (toDirectory) {
      // MMDDhhmm.DAT of the transfer: mm-dd-yyyy and hh:mm:ss.
      const std::string& dt = d.transferDate;
      const std::string& tm = d.transferTime;
      if (target.back() != '/') target += "/";
      target += dt.substr(0, 2) + dt.substr(3, 2) + tm.substr(0, 2) + tm.substr(3, 2) + ".DAT";
    }
    write(target, qm::FormatDataFile(d));
    if (!o.quiet)
      std::cerr << "qmdata: " << d.readingCount << " readings from " << names << " written to " << target << "\n";
    return 0;
  } catch (const Failed& f) {
    Say(f.line);
    return 1;
  }
}

}  // namespace qmdata

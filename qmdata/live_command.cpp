#include "qmdata/live_command.h"

#include <chrono>
#include <iostream>

#include "config/setup_files.h"
#include "data/config_block_decoding.h"
#include "data/dataset.h"
#include "data/reading_pictures.h"
#include "exchange/exchange.h"
#include "platform/linux/host_files.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/linux_serial.h"
#include "platform/linux/signals.h"
#include "platform/termination.h"
#include "qmdata/civil_time.h"
#include "qmdata/instrument_port.h"
#include "qmdata/live_lines.h"
#include "qmdata/setup_words.h"

namespace qmdata {
namespace {


void Say(const std::string& line) { std::cerr << "qmdata: " << line << "\n"; }

// The moment on the computer's clock, with its offset from UTC.
std::string NowText() {
  const std::int64_t utc =
      std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()).time_since_epoch().count();
  const std::int64_t offset = LocalOffsetAt(static_cast<double>(utc));
  return LocalMomentText(static_cast<double>(utc + offset), offset);
}

// The operator's part: the instruction, then the pause the user asked for.
class GoAhead : public qm::ExchangeObserver {
 public:
  GoAhead(std::string instruction, double waitSeconds, qm::Clock& clock)
      : instruction_(std::move(instruction)), wait_(waitSeconds), clock_(clock) {}
  void goAhead() override { GiveTheGoAhead(instruction_, wait_, false, clock_); }

 private:
  std::string instruction_;
  double wait_;
  qm::Clock& clock_;
};

// Each whole reading a line on standard output, written at once.
class LivePrinter : public qm::ExchangeObserver {
 public:
  LivePrinter(const qm::DataSet& d, const LiveOptions& o) : lines_(d, o.json), count_(o.count) {
    qm::host::WriteStandardOutput(lines_.header());
  }
  void goAhead() override {}
  bool liveReading(int counts) override {
    qm::host::WriteStandardOutput(lines_.line(NowText(), counts));
    ++printed_;
    return !count_ || printed_ < *count_;
  }

 private:
  LiveLines lines_;
  std::optional<int> count_;
  int printed_ = 0;
};

// The start of the live readings into `d`, as main menu item 4 makes it:
// the block the instrument sends, or the full scale of its one-byte
// readings when it sends none.
void TakeBlock(qm::ExchangeLine& line, qm::DataSet& d, const LiveOptions& o, const InstrumentPort& port,
               qm::ExchangeObserver& goAhead) {
  auto result = qm::ReadLiveBlock(line, d, goAhead);
  if (auto* received = std::get_if<qm::DataSet>(&result)) {
    d = std::move(*received);
    try {
      qm::DecodeConfigBlock(d, port.words.types, port.words.texts);
    } catch (const qm::RunTimeError& e) {
      throw ExchangeStopped{port.names + ": the configuration block cannot be decoded (" + e.what() + ")"};
    }
    return;
  }
  const auto& failure = std::get<qm::ExchangeFailure>(result);
  if (failure.kind != qm::ExchangeFailure::Kind::BlockTimeOut || failure.at != 0)
    throw ExchangeStopped{FailureText(failure, port, 0)};
  if (!o.fullScale)
    throw ExchangeStopped{port.names +
                          ": the instrument sent no configuration block; --full-scale gives the full scale of its readings"};
  d.fullScale = *o.fullScale;
  d.unitsPerCount = d.fullScale / 200;
  d.maxCount = 255;
  qm::SetBlockForTypedFullScale(d.configBlock);
  qm::ChooseReadingFormat(d);
}

int Live(const LiveOptions& o) {
  const auto setupDir = SetupDirectoryFor(o.setup, "DATA/LIVE.DAT", qm::host::ExecutableDirectory());
  const InstrumentPort port = FindInstrumentPort(o.port, setupDir, o.baud);
  const qm::ProgramSetup& setup = port.setup;
  qm::host::LinuxClock host;
  qm::host::LinuxSerialPort serial(port.devices);
  qm::ExchangeLine line{serial, host, qm::ComOpenText(setup), setup.invertReceivedBytes != 0};
  qm::DataSet d;
  qm::ClearDataSet(d, setup.defaultIdText1);
  GoAhead goAhead(port.instruction, o.waitSeconds, host);
  TakeBlock(line, d, o, port, goAhead);
  LivePrinter printer(d, o);
  const auto end = qm::RunLiveReadings(line, d.fullScaleCounts == 1000, printer);
  serial.release();
  if (const auto* f = std::get_if<qm::ExchangeFailure>(&end)) throw ExchangeStopped{FailureText(*f, port, 0)};
  if (std::get<qm::LiveEnd>(end) == qm::LiveEnd::Silent) throw ExchangeStopped{port.names + ": the instrument fell silent"};
  return 0;
}

}  // namespace

int LiveFromInstrument(const LiveOptions& o) {
  try {
    // A signal ends the readings with those so far printed and the port released.
    qm::host::InstallSignalHandlers();
    return Live(o);
  } catch (const qm::TerminationRequested&) {
    return 0;
  } catch (const qm::host::OutputClosed&) {
    // The reader has gone (a pipe to head): the end, not a failure.
    return 0;
  } catch (const ExchangeStopped& f) {
    Say(f.line);
    return 1;
  }
}

}  // namespace qmdata

#include "qmdata/read_command.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "config/setup_files.h"
#include "data/config_block_decoding.h"
#include "data/data_file.h"
#include "data/dataset.h"
#include "exchange/exchange.h"
#include "platform/linux/host_files.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/linux_serial.h"
#include "platform/program_clock.h"
#include "qmdata/instrument_port.h"
#include "qmdata/setup_words.h"

namespace qmdata {
namespace {

void Say(const std::string& line) { std::cerr << "qmdata: " << line << "\n"; }

// The operator's part: the instruction, then the pause the user asked for.
class CommandLineObserver : public qm::ExchangeObserver {
 public:
  CommandLineObserver(std::string instruction, double waitSeconds, qm::ProgramClock& clock)
      : instruction_(std::move(instruction)), wait_(waitSeconds), clock_(clock) {}
  void goAhead() override {
    std::cerr << instruction_ << "\n";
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
  std::string instruction_;
  double wait_;
  qm::ProgramClock& clock_;
};

}  // namespace

int ReadFromInstrument(const ReadOptions& o, const DataFileWriter& write) {
  try {
    const bool toDirectory = qm::host::IsDirectory(o.output);
    const auto setupDir =
        SetupDirectoryFor(o.setup, toDirectory ? o.output + "/X.DAT" : o.output, qm::host::ExecutableDirectory());
    const InstrumentPort port = FindInstrumentPort(o.port, setupDir, o.baud);
    const qm::ProgramSetup& setup = port.setup;
    const std::string& names = port.names;
    qm::host::LinuxClock host;
    qm::ProgramClock clock(host);
    qm::host::LinuxSerialPort serial(port.devices);
    qm::ExchangeLine line{serial, host, qm::ComOpenText(setup), setup.invertReceivedBytes != 0};
    qm::DataSet start;
    qm::ClearDataSet(start, setup.defaultIdText1);
    CommandLineObserver observer(port.instruction, o.waitSeconds, clock);
    if (!o.quiet) std::cerr << "qmdata: reading from " << names << "\n";
    auto result = qm::ReadDataSet(line, std::move(start), observer);
    serial.release();
    if (const auto* f = std::get_if<qm::ExchangeFailure>(&result))
      throw ExchangeStopped{FailureText(*f, port, observer.wireLength_)};
    qm::DataSet& d = std::get<qm::DataSet>(result);
    d.transferDate = observer.date_;
    d.transferTime = observer.time_;
    qm::ClearAnalysisMarks(d);
    qm::DecodeConfigBlock(d, port.words.types, port.words.texts);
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
  } catch (const ExchangeStopped& f) {
    Say(f.line);
    return 1;
  }
}

}  // namespace qmdata

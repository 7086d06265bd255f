#include "qmdata/read_command.h"

#include <chrono>
#include <iostream>
#include <optional>

#include "config/setup_files.h"
#include "data/config_block_decoding.h"
#include "data/data_file.h"
#include "data/dataset.h"
#include "exchange/exchange.h"
#include "platform/linux/host_files.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/linux_serial.h"
#include "platform/linux/signals.h"
#include "platform/program_clock.h"
#include "platform/termination.h"
#include "qmdata/instrument_port.h"
#include "qmdata/read_progress.h"
#include "qmdata/setup_words.h"

namespace qmdata {
namespace {

// -o - : the data file's bytes to standard output.
constexpr std::string_view kStandardOutputName = "-";

void Say(const std::string& line) { std::cerr << "qmdata: " << line << "\n"; }
void ToStandardError(std::string_view text) { std::cerr << text << std::flush; }

// The operator's part (the instruction, then the pause the user asked for),
// the transfer's date and the progress line.
class CommandLineObserver : public qm::ExchangeObserver {
 public:
  CommandLineObserver(const ReadOptions& o, std::string instruction, qm::Clock& host, qm::ProgramClock& clock)
      : instruction_(std::move(instruction)),
        wait_(o.waitSeconds),
        quiet_(o.quiet),
        drawsProgress_(!o.quiet && qm::host::StandardErrorIsTerminal()),
        host_(host),
        clock_(clock) {}
  void goAhead() override { GiveTheGoAhead(instruction_, wait_, quiet_, host_); }
  void reopening() override {
    date_ = clock_.dateText();
    time_ = clock_.timeText();
  }
  void blockAccepted(const qm::DataSet& d) override {
    wireLength_ = WireLength(d);
    if (drawsProgress_) progress_.emplace(host_, d.readingCount, ToStandardError);
  }
  void readingsProgress(int readings, int /*of*/) override {
    if (progress_) progress_->received(readings);
  }
  void readingsDone() {
    if (progress_) progress_->finished();
  }
  // Before a line that tells why the transfer ended.
  void broken() {
    if (progress_) progress_->end();
  }

  std::string date_, time_;
  int wireLength_ = 0;

 private:
  std::string instruction_;
  double wait_;
  bool quiet_, drawsProgress_;
  qm::Clock& host_;
  qm::ProgramClock& clock_;
  std::optional<ProgressLine> progress_;
};

// MMDDhhmm.DAT of the transfer (mm-dd-yyyy and hh:mm:ss) in `dir`.
std::string NameInDirectory(std::string dir, const qm::DataSet& d) {
  const std::string& dt = d.transferDate;
  const std::string& tm = d.transferTime;
  if (dir.back() != '/') dir += "/";
  return dir + dt.substr(0, 2) + dt.substr(3, 2) + tm.substr(0, 2) + tm.substr(3, 2) + ".DAT";
}

// 128 and the signal's number, as a shell reports a program a signal ended.
int SignalStatus(const qm::TerminationRequested& t) { return t.signal > 0 ? 128 + t.signal : 1; }

}  // namespace

int ReadFromInstrument(const ReadOptions& o, const DataFileWriter& write) {
  // A stop signal wakes the waits and ends the read here, the port released and no file written.
  qm::host::InstallSignalHandlers();
  qm::host::LinuxClock host;
  qm::ProgramClock clock(host);
  std::string names;
  std::optional<CommandLineObserver> observer;
  try {
    const bool toStandardOutput = o.output == kStandardOutputName;
    const bool toDirectory = !toStandardOutput && qm::host::IsDirectory(o.output);
    const std::string placedAt = toStandardOutput ? "./X.DAT" : toDirectory ? o.output + "/X.DAT" : o.output;
    const auto setupDir = SetupDirectoryFor(o.setup, placedAt, qm::host::ExecutableDirectory());
    const InstrumentPort port = FindInstrumentPort(o.port, setupDir, o.baud);
    const qm::ProgramSetup& setup = port.setup;
    names = port.names;
    qm::host::LinuxSerialPort serial(port.devices);
    qm::ExchangeLine line{serial, host, qm::ComOpenText(setup), setup.invertReceivedBytes != 0};
    qm::DataSet start;
    qm::ClearDataSet(start, setup.defaultIdText1);
    observer.emplace(o, port.instruction, host, clock);
    if (!o.quiet) Say("reading from " + names);
    auto result = qm::ReadDataSet(line, std::move(start), *observer);
    serial.release();
    if (const auto* f = std::get_if<qm::ExchangeFailure>(&result))
      throw ExchangeStopped{FailureText(*f, port, observer->wireLength_)};
    observer->readingsDone();
    qm::DataSet& d = std::get<qm::DataSet>(result);
    d.transferDate = observer->date_;
    d.transferTime = observer->time_;
    qm::ClearAnalysisMarks(d);
    qm::DecodeConfigBlock(d, port.words.types, port.words.texts);
    d.idText1 = o.site ? *o.site : setup.defaultIdText1;
    d.idText2 = o.point ? *o.point : setup.defaultIdText2;
    d.idText3 = qm::IdText3IsInstrumentNumber(d.configBlock) ? d.instrumentNumber
                                                            : (o.instrument ? *o.instrument : setup.defaultIdText3);
    const std::string content = qm::FormatDataFile(d);
    // A signal that came since the last wait still stops the read before its file.
    qm::host::ThrowIfTerminationPending();
    std::string target = "standard output";
    if (toStandardOutput) {
      qm::host::WriteStandardOutput(content);
    } else {
      target = toDirectory ? NameInDirectory(o.output, d) : o.output;
      write(target, content);
    }
    if (!o.quiet) Say(std::to_string(d.readingCount) + " readings from " + names + " written to " + target);
    return 0;
  } catch (const ExchangeStopped& f) {
    if (observer) observer->broken();
    Say(f.line);
    return 1;
  } catch (const qm::TerminationRequested& t) {
    // A drawing the signal broke off may have left standard error failed.
    std::cerr.clear();
    if (observer) observer->broken();
    Say((names.empty() ? "" : names + ": ") + "stopped by a signal");
    return SignalStatus(t);
  }
}

}  // namespace qmdata

// qm7sim: plays a QM-7 instrument on a serial line, for trying and testing
// qmlink without the instrument.
#include <sys/prctl.h>

#include <iostream>

#include "data_file.h"
#include "exchange.h"
#include "generated_recording.h"
#include "program_moves.h"
#include "stop_signals.h"

namespace qm7sim {
namespace {

std::unique_ptr<Line> OpenLine(const Options& o) {
  if (o.device.empty()) return OpenPtyLine(o.link);
  // A real port needs some speed, so 9600 is used when --baud is absent; without --reopen-wait the
  // modem lines show the hang-up.
  return OpenSerialLine(o.device, o.baud > 0 ? o.baud : 9600, !o.reopenWaitSeconds);
}

void Report(Session& s, const ExchangeFigures& f) {
  s.log.event("exchange done: " + f.outcome + ", " + std::to_string(f.bytesSent) + " bytes sent, " +
              std::to_string(f.acksReceived) + " acknowledgements");
  if (!s.options.reportFile.empty()) WriteReport(s.options.reportFile, f, s.options.baud);
}

// Exchanges until stopped, or one with --once.
void Serve(Session& s, const Recording& recording) {
  for (;;) {
    WaitForWakeUp(s);
    WaitForReopening(s);
    SleepFor(std::chrono::milliseconds(s.options.settleMs));
    const ExchangeFigures f = s.options.live       ? RunLive(s, recording)
                              : s.options.autoMode ? RunAuto(s, recording)
                                                   : RunTransfer(s, recording);
    // A program that has gone may have left bytes on either side, which must not leak into the
    // next exchange. A line that cannot tell returns nothing, which does not equal false.
    if (s.line.programAttached() == false) s.line.discardUnread();
    Report(s, f);
    if (!s.options.once) continue;
    if (f.outcome == "stopped") WaitForHangUp(s);  // silent but connected to the end
    return;
  }
}

int Run(int argc, char** argv) {
  const Options options = ParseOptions(argc, argv);
  // Done before the line is opened, so bad input ends the run before a program can connect.
  const Recording recording = options.file.empty() ? GenerateRecording(options.generated) : ReadDataFile(options.file);
  // From here on a stop signal arrives as a Stopped exception, so unwinding still runs the
  // destructors of the line and the log.
  CatchStopSignals();
  prctl(PR_SET_TIMERSLACK, 1);  // sleeps end on time, not up to 50 us late
  EventLog log(options.logFile);
  const auto line = OpenLine(options);
  std::cout << "qm7sim: instrument on " << line->name() << std::endl;
  // A real port takes its own time per byte, so only the pseudo-terminal gets a computed one.
  Session session{options, *line, log, options.device.empty() ? ByteTime(options.baud) : Duration::zero()};
  try {
    Serve(session, recording);
  } catch (const Stopped&) {
    log.event("stopped by a signal");
  }
  return 0;
}

}  // namespace
}  // namespace qm7sim

// Exit codes: 2 for a setup error, 1 for another std::exception, 0 for a stop signal, even one
// that comes before Serve() runs.
int main(int argc, char** argv) {
  try {
    return qm7sim::Run(argc, argv);
  } catch (const qm7sim::SetupError& e) {
    std::cerr << "qm7sim: " << e.what() << "\n";
    return 2;
  } catch (const qm7sim::Stopped&) {
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "qm7sim: " << e.what() << "\n";
    return 1;
  }
}

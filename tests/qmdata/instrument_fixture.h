#pragma once
// What the qmdata tests against an instrument on a pseudo-terminal share: a
// working directory with the installation whose QMLINK.CFG maps COM2 to the
// simulator's link, the simulator for one exchange with its log, qmdata run
// to its end or left running, and the lock file a port's device is claimed by.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/dataset.h"
#include "harness/child_process.h"
#include "harness/pty.h"
#include "harness/work_dir.h"

namespace qmtest {

namespace fs = std::filesystem;

struct CommandRun {
  e2e::ExitStatus status;
  std::string out, err;
  // The lines of standard error that start with "qmdata: " (a CR kept, so that one shows).
  std::vector<std::string> qmdataLines() const;
};

// The files in the working directory a run's standard output and standard error go to.
struct Streams {
  std::string out = "stdout";
  std::string err = "stderr";
};

// The lines of a text, without their line ends (CR LF or LF).
std::vector<std::string> LinesOf(const std::string& text);

// A data file of the simulator's samples.
inline std::string Sample(const char* name) { return std::string(QM7SIM_SAMPLES) + "/" + name; }

// The data file as qmlink loads it.
qm::DataSet Parsed(const fs::path& file);

// Every name in a directory, hidden ones too, in order.
std::vector<std::string> NamesIn(const fs::path& dir);

// The lock file LCK..name that claims `device` (links followed) in the lock
// directory qmlink and qmdata use; empty when no lock file can be made there.
fs::path LockFileOf(const fs::path& device);

class InstrumentTest : public ::testing::Test {
 protected:
  InstrumentTest();

  // The simulator for one exchange on `link()`, logging to `simLog()`; waits
  // for the line that says it is ready.
  void startSimulator(std::vector<std::string> args);
  // The bytes the simulator sent after the program's reopening, from its log
  // (complete once the simulator has ended its exchange).
  std::vector<std::uint8_t> sentAfterReopening() const;
  // Waits until the simulator's log has a line that starts with `event` after its time.
  ::testing::AssertionResult waitForSimulatorEvent(const std::string& event, std::chrono::milliseconds limit) const;

  // qmdata with `args` (the subcommand first, `--setup dir` put after it),
  // standard output and standard error to the files `streams` names, or
  // standard error to `terminal` (its slave side, then the controlling
  // terminal) when given; `env` adds to the base environment.
  std::unique_ptr<e2e::ChildProcess> startQmdata(std::vector<std::string> args, const e2e::Environment& env = {},
                                                  const Streams& streams = {}, e2e::Pty* terminal = nullptr) const;
  // Waits for the run to end (a minute at most) and collects what it wrote.
  CommandRun finish(e2e::ChildProcess& run, const Streams& streams = {}) const;
  CommandRun qmdata(const std::vector<std::string>& args, const e2e::Environment& env = {}) const;

  std::string link() const { return (dir / "link").string(); }
  fs::path simLog() const { return dir / "sim.log"; }

  e2e::WorkDir dir{true};

 private:
  std::unique_ptr<e2e::Pty> terminal_;
  std::unique_ptr<e2e::ChildProcess> sim_;
};

// qmdata read: the subcommand implied, and an empty output directory `out()`.
class ReadTest : public InstrumentTest {
 protected:
  ReadTest() { fs::create_directories(out()); }

  std::unique_ptr<e2e::ChildProcess> startQmdataRead(std::vector<std::string> args, const Streams& streams = {},
                                                      e2e::Pty* terminal = nullptr) const {
    args.insert(args.begin(), "read");
    return startQmdata(std::move(args), {}, streams, terminal);
  }
  CommandRun qmdataRead(const std::vector<std::string>& args) const { return finish(*startQmdataRead(args)); }

  std::string out() const { return (dir / "out").string(); }
};

}  // namespace qmtest

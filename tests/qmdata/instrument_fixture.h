#pragma once
// What the qmdata tests against an instrument on a pseudo-terminal share: a
// working directory with the installation whose QMLINK.CFG maps COM2 to the
// simulator's link, the simulator for one exchange, qmdata run to its end or
// left running, and the lock file a port's device is claimed by.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "harness/child_process.h"
#include "harness/pty.h"
#include "harness/work_dir.h"

namespace qmtest {

namespace fs = std::filesystem;

struct CommandRun {
  e2e::ExitStatus status;
  std::string out, err;
  // The lines of standard error that start with "qmdata: ".
  std::vector<std::string> qmdataLines() const;
};

// The lines of a text, without their line ends (CR LF or LF).
std::vector<std::string> LinesOf(const std::string& text);

// A data file of the simulator's samples.
inline std::string Sample(const char* name) { return std::string(QM7SIM_SAMPLES) + "/" + name; }

// The lock file LCK..name that claims `device` (links followed) in the lock
// directory qmlink and qmdata use; empty when no lock file can be made there.
fs::path LockFileOf(const fs::path& device);

class InstrumentTest : public ::testing::Test {
 protected:
  InstrumentTest();

  // The simulator for one exchange on `link()`, logging to `simLog()`; waits
  // for the line that says it is ready.
  void startSimulator(std::vector<std::string> args);

  // qmdata with `args` (the subcommand first, `--setup dir` put after it),
  // standard output to `outFile` and standard error to `errFile` in the
  // working directory; `env` adds to the base environment.
  std::unique_ptr<e2e::ChildProcess> startQmdata(std::vector<std::string> args, const e2e::Environment& env = {},
                                                  const std::string& outFile = "stdout",
                                                  const std::string& errFile = "stderr") const;
  // Waits for the run to end (a minute at most) and collects what it wrote.
  CommandRun finish(e2e::ChildProcess& run, const std::string& outFile = "stdout",
                    const std::string& errFile = "stderr") const;
  CommandRun qmdata(const std::vector<std::string>& args, const e2e::Environment& env = {}) const;

  std::string link() const { return (dir / "link").string(); }
  fs::path simLog() const { return dir / "sim.log"; }

  e2e::WorkDir dir{true};

 private:
  std::unique_ptr<e2e::Pty> terminal_;
  std::unique_ptr<e2e::ChildProcess> sim_;
};

}  // namespace qmtest

#pragma once
// What the qmdata read tests against an instrument on a pseudo-terminal share:
// a working directory with the installation and an empty output directory,
// qmdata read run to its end or left running, the simulator with its log, and
// the lock file a port's device is claimed by.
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

namespace qmread {

namespace fs = std::filesystem;

struct CommandRun {
  e2e::ExitStatus status;
  std::string err;
  // The lines of standard error that start with "qmdata: ".
  std::vector<std::string> qmdataLines() const;
};

// The data file as qmlink loads it.
qm::DataSet Parsed(const fs::path& file);

// Every name in a directory, hidden ones too.
std::vector<std::string> NamesIn(const fs::path& dir);

// The lock file LCK..name that claims `device` (links followed) in the lock
// directory qmlink and qmdata use; empty when no lock file can be made there.
fs::path LockFileOf(const fs::path& device);

class ReadTest : public ::testing::Test {
 protected:
  ReadTest();

  // The simulator for one exchange on `link()`, logging to `simLog()`; waits
  // for the line that says it is ready.
  void startSimulator(std::vector<std::string> args);
  // The bytes the simulator sent after the program's reopening, from its log
  // (complete once the simulator has ended its exchange).
  std::vector<std::uint8_t> sentAfterReopening() const;
  // Waits until the simulator's log has a line that starts with `event` after its time.
  ::testing::AssertionResult waitForSimulatorEvent(const std::string& event, std::chrono::milliseconds limit);

  // qmdata read with `--setup dir` and `args`, standard error to `errFile`.
  std::unique_ptr<e2e::ChildProcess> startQmdata(const std::vector<std::string>& args,
                                                 const std::string& errFile = "stderr") const;
  // Waits for the run to end (a minute at most) and collects what it said.
  CommandRun finish(e2e::ChildProcess& run, const std::string& errFile = "stderr") const;
  CommandRun qmdata(const std::vector<std::string>& args) const;

  std::string link() const { return (dir / "link").string(); }
  std::string out() const { return (dir / "out").string(); }
  fs::path simLog() const { return dir / "sim.log"; }
  static std::string sample(const char* name) { return std::string(QM7SIM_SAMPLES) + "/" + name; }

  e2e::WorkDir dir{true};

 private:
  std::unique_ptr<e2e::Pty> terminal_;
  std::unique_ptr<e2e::ChildProcess> sim_;
};

}  // namespace qmread

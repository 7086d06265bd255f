#pragma once
// Holds a child process at a chosen write to its terminal, for a test that
// must act at a moment the program leaves no time for: a key typed while a
// computation of well under a millisecond runs. The process is traced as a
// debugger would trace it (ptrace), only for as long as it is held.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <string>

namespace e2e {

class WriteHold {
 public:
  // Starts tracing the process (a child of this one) and stops it.
  explicit WriteHold(pid_t pid);
  ~WriteHold();  // release()
  WriteHold(const WriteHold&) = delete;
  WriteHold& operator=(const WriteHold&) = delete;

  // Lets the process run until it is about to write bytes holding `needle`
  // to its standard output, and keeps it stopped there.
  ::testing::AssertionResult untilWriteOf(const std::string& needle, std::chrono::milliseconds timeout);
  // Lets the process go on, untraced.
  void release();
  // False when the host forbids tracing the process (a container's seccomp
  // profile, Yama): the caller skips what needs it.
  bool tracingAllowed() const { return !refused_; }

 private:
  // Waits for the next stop (or the end) of the process.
  ::testing::AssertionResult nextStop(int& status, std::chrono::milliseconds timeout);

  pid_t pid_;
  int childSignals_ = -1;  // a signalfd for SIGCHLD: waits block in poll()
  sigset_t oldMask_{};
  std::string error_;
  bool attached_ = false;
  bool stopped_ = false;
  bool refused_ = false;
};

// Waits until the terminal of process `pid` has typed input that the process
// has not read yet.
::testing::AssertionResult waitForTypedInput(pid_t pid, std::chrono::milliseconds timeout);

}  // namespace e2e

#pragma once
// The program's signal handling. SIGTERM, SIGHUP and SIGINT only note the
// request and wake the waits; SIGWINCH notes a resize; SIGPIPE is ignored so a
// printer job that ends early shows as an error, not a dead program. Every
// wait of the platform blocks in poll() on its own file and the wake-up pipe
// and throws TerminationRequested when the request is there.
#include <signal.h>

#include <chrono>

namespace qm::host {

// Installs the handlers (once; later calls do nothing). Must come before the
// terminal library starts, so that it leaves these signals to us.
void InstallSignalHandlers();

// SIGPIPE ignored: a write to a reader that is gone fails with EPIPE instead
// of ending the program. Part of the above; alone for users of pipes.
void IgnoreBrokenPipes();

// Whether a termination signal came; throws TerminationRequested when so.
bool TerminationPending();
void ThrowIfTerminationPending();
// Whether the terminal was resized since the last call (clears the note).
bool TakeResize();

enum class WaitResult { Ready, TimedOut, Woken };
struct WaitOutcome {
  WaitResult result;
  short revents = 0;  // of `fd` when Ready
};
// Waits until `fd` (may be -1 for none) has `events`, the time runs out
// (negative: no limit) or a signal wakes the wait. Throws TerminationRequested.
WaitOutcome WaitForFd(int fd, short events, std::chrono::milliseconds timeout);

// Keeps SIGINT and SIGQUIT ignored while it lives (a child owns the terminal).
class InterruptsIgnored {
 public:
  InterruptsIgnored();
  ~InterruptsIgnored();
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction savedInt_ {}, savedQuit_ {};
};

}  // namespace qm::host

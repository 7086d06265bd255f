#pragma once
// The program's signal handling. Every signal that would end the program
// (SIGTERM, SIGHUP, SIGINT, SIGQUIT, the user and timer signals, ...) only
// notes the request and wakes the waits, so the program ends the orderly way,
// terminal restored; SIGWINCH notes a resize; SIGPIPE is ignored so a printer
// job that ends early shows as an error, not a dead program, and SIGXFSZ so a
// file too large shows as a full disk. Every wait of the platform blocks in
// poll() on its own file and the wake-up pipe and throws TerminationRequested
// when the request is there; a serial line's read that waits on the line's own
// time-out ends for a signal instead (SignalsEndBlockingCalls, SignalNoted).
//
// A crash (SIGSEGV, SIGABRT, ...) cannot end the orderly way: its handler puts
// the terminal back in its normal mode, removes the temporary file being
// written, and passes the signal on.
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <string_view>

namespace qm::host {

// Installs the handlers (once; later calls do nothing). Must come before the
// terminal library starts, so that it leaves these signals to us.
void InstallSignalHandlers();

// SIGPIPE ignored: a write to a reader that is gone fails with EPIPE instead
// of ending the program. Part of the above; alone for users of pipes.
void IgnoreBrokenPipes();

// What a crash must put back: the terminal's normal mode and the sequence
// that leaves full-screen mode (alternate screen off, cursor shown, plain
// attributes). `sequence` longer than the room kept for it is cut.
void SetTerminalRestore(int fd, const termios& normalMode, std::string_view sequence);
void ClearTerminalRestore();

// The temporary file being written, removed should the program crash before
// it is renamed or removed itself. One at a time.
void NoteTemporaryFile(std::string_view path);
void ForgetTemporaryFile();

// Whether a termination signal came; throws TerminationRequested when so.
bool TerminationPending();
void ThrowIfTerminationPending();
// Whether the terminal was resized since the last call (clears the note).
bool TakeResize();
// Whether a signal came that no wait has taken in yet: a look at a flag, no
// system call, for a wait that blocks in a read rather than in poll().
bool SignalNoted();

enum class WaitResult { Ready, TimedOut, Woken };
struct WaitOutcome {
  WaitResult result;
  short revents = 0;       // of `fd` when Ready
  bool signalled = false;  // a signal (a resize) came during the wait, even when `fd` is Ready too
};
// Waits until `fd` (may be -1 for none) has `events`, the time runs out
// (negative: no limit) or a signal wakes the wait. Throws TerminationRequested.
WaitOutcome WaitForFd(int fd, short events, std::chrono::milliseconds timeout);

// While one lives, the signals handled here end a system call that waits
// (a read on a line's own time-out) with EINTR instead of restarting it.
class SignalsEndBlockingCalls {
 public:
  SignalsEndBlockingCalls();
  ~SignalsEndBlockingCalls();
  SignalsEndBlockingCalls(const SignalsEndBlockingCalls&) = delete;
  SignalsEndBlockingCalls& operator=(const SignalsEndBlockingCalls&) = delete;
};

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

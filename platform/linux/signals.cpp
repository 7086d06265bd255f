#include "platform/linux/signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/runtime_error.h"
#include "platform/termination.h"

namespace qm::host {
namespace {

volatile sig_atomic_t gTerminationSignal = 0;
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gSignalNoted = 0;  // set with every wake-up byte, cleared when the pipe is drained
int gBlockingCallEnders = 0;  // SignalsEndBlockingCalls alive
int gWakeRead = -1, gWakeWrite = -1;  // the self-pipe that wakes poll()

// Signals that end a program by default and can be caught: they end this one
// through TerminationRequested. The real-time signals are added at run time.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT,   SIGUSR1, SIGUSR2,  SIGALRM,
                                  SIGVTALRM, SIGPROF, SIGXCPU, SIGSTKFLT, SIGIO,   SIGPWR};
// Faults and aborts: the program cannot go on, only clean up.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kLastSignal = 65;
struct sigaction gBeforeCrash[kLastSignal] = {};  // the actions our crash handler passes on to

// What the crash handler restores, kept in plain storage it may read.
volatile sig_atomic_t gRestoreArmed = 0;
int gRestoreFd = -1;
termios gRestoreMode{};
char gRestoreSequence[256];
std::size_t gRestoreLength = 0;
char gTemporaryPath[4096];
volatile sig_atomic_t gTemporaryNoted = 0;

extern "C" void OnSignal(int signal) {
  const int savedErrno = errno;
  if (signal == SIGWINCH)
    gResized = 1;
  else
    gTerminationSignal = signal;
  gSignalNoted = 1;
  if (gWakeWrite >= 0) {
    const char byte = 0;
    [[maybe_unused]] ssize_t ignored = write(gWakeWrite, &byte, 1);  // a full pipe is awake already
  }
  errno = savedErrno;
}

// Only async-signal-safe calls: write, tcsetattr, unlink, sigaction, raise.
extern "C" void OnCrash(int signal, siginfo_t* info, void*) {
  const int savedErrno = errno;
  if (gRestoreArmed != 0) {
    gRestoreArmed = 0;
    [[maybe_unused]] ssize_t ignored = write(gRestoreFd, gRestoreSequence, gRestoreLength);
    tcsetattr(gRestoreFd, TCSANOW, &gRestoreMode);
  }
  if (gTemporaryNoted != 0) {
    gTemporaryNoted = 0;
    unlink(gTemporaryPath);
  }
  // Pass the signal on to what was there before (the default, or a
  // sanitizer's report). A fault happens again when the handler returns;
  // a signal sent by another process is sent again.
  if (signal > 0 && signal < kLastSignal) sigaction(signal, &gBeforeCrash[signal], nullptr);
  if (info == nullptr || info->si_code <= 0) raise(signal);
  errno = savedErrno;
}

// The note is cleared after the pipe is empty: a signal that comes between
// the two is still in the pipe for poll(), and SignalNoted never reports one
// whose byte is gone.
void DrainWakePipe() {
  char buffer[64];
  while (read(gWakeRead, buffer, sizeof buffer) > 0) {
  }
  gSignalNoted = 0;
}

// poll()'s limit: no limit for a negative time, else at most a thousand
// seconds (a longer wait simply wakes and is waited again by its caller).
int PollMilliseconds(std::chrono::milliseconds timeout) {
  if (timeout.count() < 0) return -1;
  return timeout.count() > 1000000 ? 1000000 : static_cast<int>(timeout.count());
}

// Sets or clears SA_RESTART on the signals whose handler is OnSignal (an
// ignored SIGINT stays ignored).
void SetRestarting(bool restart) {
  auto set = [restart](int signal) {
    struct sigaction action {};
    if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler != OnSignal) return;
    action.sa_flags = restart ? action.sa_flags | SA_RESTART : action.sa_flags & ~SA_RESTART;
    sigaction(signal, &action, nullptr);
  };
  for (int signal : kEndingSignals) set(signal);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) set(signal);
  set(SIGWINCH);
}

}  // namespace

void InstallSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
    gWakeRead = fds[0];
    gWakeWrite = fds[1];
  }
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  // Reads and writes go on; poll() and sleeps still wake. While a serial line
  // is open its waiting reads end instead (SignalsEndBlockingCalls).
  action.sa_flags = gBlockingCallEnders > 0 ? 0 : SA_RESTART;
  for (int signal : kEndingSignals) sigaction(signal, &action, nullptr);
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) sigaction(signal, &action, nullptr);
  sigaction(SIGWINCH, &action, nullptr);

  struct sigaction crash {};
  crash.sa_sigaction = OnCrash;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_SIGINFO;
  for (int signal : kCrashSignals) sigaction(signal, &crash, &gBeforeCrash[signal]);

  IgnoreBrokenPipes();
  ::signal(SIGXFSZ, SIG_IGN);  // a write past the size limit fails with EFBIG: a full disk
}

void SetTerminalRestore(int fd, const termios& normalMode, std::string_view sequence) {
  gRestoreArmed = 0;
  gRestoreFd = fd;
  gRestoreMode = normalMode;
  gRestoreLength = std::min(sequence.size(), sizeof gRestoreSequence);
  std::memcpy(gRestoreSequence, sequence.data(), gRestoreLength);
  gRestoreArmed = 1;
}

void ClearTerminalRestore() { gRestoreArmed = 0; }

void NoteTemporaryFile(std::string_view path) {
  gTemporaryNoted = 0;
  if (path.size() >= sizeof gTemporaryPath) return;  // too long to keep: not removed on a crash
  std::memcpy(gTemporaryPath, path.data(), path.size());
  gTemporaryPath[path.size()] = '\0';
  gTemporaryNoted = 1;
}

void ForgetTemporaryFile() { gTemporaryNoted = 0; }

void IgnoreBrokenPipes() { ::signal(SIGPIPE, SIG_IGN); }

bool TerminationPending() { return gTerminationSignal != 0; }

void ThrowIfTerminationPending() {
  if (gTerminationSignal != 0) throw TerminationRequested{gTerminationSignal};
}

bool TakeResize() {
  if (gResized == 0) return false;
  gResized = 0;
  return true;
}

WaitOutcome WaitForFd(int fd, short events, std::chrono::milliseconds timeout) {
  ThrowIfTerminationPending();
  // No clock is read here: the caller that must finish a broken-off wait
  // keeps its own deadline.
  pollfd fds[2] = {{fd, events, 0}, {gWakeRead, POLLIN, 0}};
  const int n = poll(fds, 2, PollMilliseconds(timeout));
  if (n < 0) {
    if (errno != EINTR && errno != EAGAIN) throw RunTimeError(kDeviceIoError);
    ThrowIfTerminationPending();
    return {WaitResult::Woken, 0, true};
  }
  const bool signalled = fds[1].revents != 0;
  if (signalled) {
    DrainWakePipe();
    ThrowIfTerminationPending();
  }
  if (fds[0].revents != 0) return {WaitResult::Ready, fds[0].revents, signalled};
  return {n == 0 ? WaitResult::TimedOut : WaitResult::Woken, 0, signalled};
}

bool SignalNoted() { return gSignalNoted != 0; }

SignalsEndBlockingCalls::SignalsEndBlockingCalls() {
  if (gBlockingCallEnders++ == 0) SetRestarting(false);
}

SignalsEndBlockingCalls::~SignalsEndBlockingCalls() {
  if (--gBlockingCallEnders == 0) SetRestarting(true);
}

InterruptsIgnored::InterruptsIgnored() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &savedInt_);
  sigaction(SIGQUIT, &ignore, &savedQuit_);
}

InterruptsIgnored::~InterruptsIgnored() {
  sigaction(SIGINT, &savedInt_, nullptr);
  sigaction(SIGQUIT, &savedQuit_, nullptr);
}

}  // namespace qm::host

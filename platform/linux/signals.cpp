#include "platform/linux/signals.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fcntl.h>

#include "platform/runtime_error.h"
#include "platform/termination.h"

namespace qm::host {
namespace {

volatile sig_atomic_t gTerminationSignal = 0;
volatile sig_atomic_t gResized = 0;
int gWakeRead = -1, gWakeWrite = -1;  // the self-pipe that wakes poll()

extern "C" void OnSignal(int signal) {
  const int savedErrno = errno;
  if (signal == SIGWINCH)
    gResized = 1;
  else
    gTerminationSignal = signal;
  if (gWakeWrite >= 0) {
    const char byte = 0;
    [[maybe_unused]] ssize_t ignored = write(gWakeWrite, &byte, 1);  // a full pipe is awake already
  }
  errno = savedErrno;
}

void DrainWakePipe() {
  char buffer[64];
  while (read(gWakeRead, buffer, sizeof buffer) > 0) {
  }
}

int PollMilliseconds(std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return 0;
  return left.count() > 1000000 ? 1000000 : static_cast<int>(left.count());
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
  action.sa_flags = SA_RESTART;  // reads and writes go on; poll() and sleeps still wake
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGWINCH}) sigaction(signal, &action, nullptr);
  IgnoreBrokenPipes();
}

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
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  pollfd fds[2] = {{fd, events, 0}, {gWakeRead, POLLIN, 0}};
  const int n = poll(fds, 2, timeout.count() < 0 ? -1 : PollMilliseconds(deadline));
  if (n < 0) {
    if (errno != EINTR && errno != EAGAIN) throw RunTimeError(57);
    ThrowIfTerminationPending();
    return {WaitResult::Woken};
  }
  if (fds[1].revents != 0) {
    DrainWakePipe();
    ThrowIfTerminationPending();
  }
  if (fds[0].revents != 0) return {WaitResult::Ready, fds[0].revents};
  return {n == 0 ? WaitResult::TimedOut : WaitResult::Woken};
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

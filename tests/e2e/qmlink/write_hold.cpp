/*
 * Attaches to a child process with ptrace and runs it from one system call to the next until it
 * enters a write to descriptor 1 that holds the wanted text. The constructor seizes the child and
 * asks it to stop, untilWriteOf() steps it, and release(), which the destructor runs too, detaches
 * it. They share attached_ and stopped_, which nextStop() sets from what waitpid() reports,
 * because stepping and detaching need a stopped child. A separate function polls the child's
 * terminal for unread input.
 */
#include "qmlink/write_hold.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ptrace.h>
#include <sys/signalfd.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

std::string failed(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A deadline already past gives 0, since poll() takes a negative timeout as no limit.
int millisecondsLeft(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

// The bytes at `address` in the process, at most `length` of them.
std::string bytesOf(pid_t pid, unsigned long long address, unsigned long long length) {
  // Only the first 65536 bytes of a longer write are looked at.
  std::string bytes(static_cast<size_t>(std::min<unsigned long long>(length, 1 << 16)), '\0');
  iovec local{bytes.data(), bytes.size()};
  iovec remote{reinterpret_cast<void*>(address), bytes.size()};
  const ssize_t got = process_vm_readv(pid, &local, 1, &remote, 1, 0);
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

}  // namespace

WriteHold::WriteHold(pid_t pid) : pid_(pid) {
  // Stops of a traced child are told by SIGCHLD: blocked, and read from a
  // signalfd, so that each wait is a poll() with a deadline.
  sigset_t childSignal;
  sigemptyset(&childSignal);
  sigaddset(&childSignal, SIGCHLD);
  pthread_sigmask(SIG_BLOCK, &childSignal, &oldMask_);
  childSignals_ = signalfd(-1, &childSignal, SFD_CLOEXEC | SFD_NONBLOCK);
  if (childSignals_ < 0) {
    error_ = failed("signalfd");
    return;
  }
  // Seizing does not stop the child, hence the interrupt below. The option marks system call stops
  // with bit 0x80, which untilWriteOf() tests.
  if (ptrace(PTRACE_SEIZE, pid_, nullptr, PTRACE_O_TRACESYSGOOD) != 0) {
    // These two errors make tracingAllowed() false; others only fill error_, which untilWriteOf()
    // reports as a failure.
    refused_ = errno == EPERM || errno == ENOSYS;
    error_ = failed("PTRACE_SEIZE");
    return;
  }
  attached_ = true;
  // This only requests the stop: stopped_ stays false until nextStop() collects it.
  if (ptrace(PTRACE_INTERRUPT, pid_, nullptr, nullptr) != 0) error_ = failed("PTRACE_INTERRUPT");
}

WriteHold::~WriteHold() { release(); }

::testing::AssertionResult WriteHold::nextStop(int& status, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Asked before each poll(), so a stop that has already happened is found without waiting.
    const pid_t got = waitpid(pid_, &status, __WALL | WNOHANG);
    if (got == pid_) {
      stopped_ = WIFSTOPPED(status);
      if (!stopped_) attached_ = false;
      return ::testing::AssertionSuccess();
    }
    if (got < 0) return ::testing::AssertionFailure() << failed("waitpid");
    pollfd wake{childSignals_, POLLIN, 0};
    if (poll(&wake, 1, millisecondsLeft(deadline)) == 0)
      return ::testing::AssertionFailure() << "the process did not stop in time";
    signalfd_siginfo info;
    // Emptied so that old notices do not wake the next poll(); SIGCHLDs can merge, so waitpid()
    // and not their number tells what happened.
    while (read(childSignals_, &info, sizeof info) == sizeof info) {
    }
  }
}

::testing::AssertionResult WriteHold::untilWriteOf(const std::string& needle, std::chrono::milliseconds timeout) {
  if (!error_.empty()) return ::testing::AssertionFailure() << error_;
  // One deadline covers all the stops on the way, not each of them.
  const auto deadline = Clock::now() + timeout;
  int status = 0;
  if (!stopped_) {
    if (auto stop = nextStop(status, timeout); !stop) return stop;
  }
  int pendingSignal = 0;
  for (;;) {
    if (!attached_) return ::testing::AssertionFailure() << "the process ended before it wrote " << needle;
    if (ptrace(PTRACE_SYSCALL, pid_, nullptr, pendingSignal) != 0)
      return ::testing::AssertionFailure() << failed("PTRACE_SYSCALL");
    stopped_ = false;
    pendingSignal = 0;
    if (auto stop = nextStop(status, std::chrono::milliseconds(millisecondsLeft(deadline))); !stop)
      return stop << " (waiting for a write of " << needle << ")";
    // The child has ended; the attached_ check at the top of the loop reports it.
    if (!WIFSTOPPED(status)) continue;
    const int signal = WSTOPSIG(status);
    if (signal == (SIGTRAP | 0x80)) {
      __ptrace_syscall_info info{};
      if (ptrace(PTRACE_GET_SYSCALL_INFO, pid_, sizeof info, &info) <= 0)
        return ::testing::AssertionFailure() << failed("PTRACE_GET_SYSCALL_INFO");
      // At the entry stop the kernel has not yet carried out the write, so the text is not on the
      // terminal when this returns.
      if (info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == SYS_write && info.entry.args[0] == 1 &&
          bytesOf(pid_, info.entry.args[1], info.entry.args[2]).find(needle) != std::string::npos)
        return ::testing::AssertionSuccess();
    } else if (status >> 16 == 0) {
      // Signal 28 gives status 0x1c7f, and shifted by 16 that is 0; the stop from PTRACE_INTERRUPT
      // leaves 128 there and must not be passed on as a signal.
      pendingSignal = signal;  // a signal for the process: delivered as it goes on
    }
  }
}

void WriteHold::release() {
  if (attached_) {
    int status = 0;
    // Detaching works only on a stopped child, so a running one is interrupted first; nextStop()
    // clears attached_ if it ended instead.
    if (!stopped_ && ptrace(PTRACE_INTERRUPT, pid_, nullptr, nullptr) == 0)
      nextStop(status, std::chrono::milliseconds(2000));
    if (attached_) ptrace(PTRACE_DETACH, pid_, nullptr, nullptr);
    attached_ = false;
  }
  // Setting the descriptor to -1 makes a second release() do nothing, so the destructor may follow
  // an explicit call.
  if (childSignals_ >= 0) {
    close(childSignals_);
    childSignals_ = -1;
    pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
  }
}

::testing::AssertionResult waitForTypedInput(pid_t pid, std::chrono::milliseconds timeout) {
  const std::string terminal = "/proc/" + std::to_string(pid) + "/fd/0";
  const int fd = open(terminal.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return ::testing::AssertionFailure() << failed(terminal.c_str());
  pollfd typed{fd, POLLIN, 0};
  // Polling leaves the input unread, so the process still receives the key.
  const int ready = poll(&typed, 1, static_cast<int>(timeout.count()));
  close(fd);
  if (ready == 1) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no typed input reached the terminal of process " << pid;
}

}  // namespace e2e

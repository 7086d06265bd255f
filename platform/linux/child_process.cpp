#include "platform/linux/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/linux/signals.h"
#include "platform/termination.h"

extern char** environ;

namespace qm::host {
namespace {

// Signals whose handling or ignoring the program must not pass on.
constexpr int kResetSignals[] = {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGWINCH,
                                 SIGTSTP, SIGTTIN, SIGTTOU, SIGXFSZ};

using std::chrono::milliseconds;
constexpr milliseconds kHangUpGrace{2000};
constexpr milliseconds kStopGrace{1000};  // for a job stopped because the program ends

int BlockingWait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// A descriptor that becomes readable when the child ends, or -1 where the
// kernel has none. Closed with it.
class ExitDescriptor {
 public:
  explicit ExitDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
    fd_ = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
#endif
  }
  ~ExitDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  ExitDescriptor(const ExitDescriptor&) = delete;
  ExitDescriptor& operator=(const ExitDescriptor&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

// Whether the child has ended, without reaping it.
bool HasEnded(pid_t pid) {
  siginfo_t info{};
  return waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

// How a wait for the end of a child treats a termination request.
enum class OnTermination { Throw, KeepWaiting };

// Whether the child ends within `time` (negative: no limit), without reaping
// it. The wait blocks on its exit descriptor (without one, it lasts the whole
// time); other signals do not cut it short. A stop's own wait (KeepWaiting)
// is not cut short by a termination request either.
bool EndsWithin(pid_t pid, int exitFd, milliseconds time, OnTermination onTermination) {
  const auto deadline = std::chrono::steady_clock::now() + time;
  for (;;) {
    if (HasEnded(pid)) return true;
    milliseconds left{-1};
    if (time.count() >= 0) {
      left = std::chrono::ceil<milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
    }
    if (onTermination == OnTermination::Throw) {
      WaitForFd(exitFd, POLLIN, left);
    } else {
      pollfd ended{exitFd, POLLIN, 0};  // poll() passes over a descriptor of -1
      poll(&ended, 1, static_cast<int>(left.count()));
    }
  }
}

int Stop(pid_t pid, int exitFd, int signal, milliseconds grace) {
  kill(pid, signal);
  if (!EndsWithin(pid, exitFd, grace, OnTermination::KeepWaiting)) kill(pid, SIGKILL);
  return BlockingWait(pid);
}

}  // namespace

pid_t StartChild(const std::vector<std::string>& argv, const ChildStreams& streams, int& error) {
  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  if (argv.empty()) {
    error = ENOENT;
    return -1;
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (streams.input >= 0) posix_spawn_file_actions_adddup2(&actions, streams.input, 0);
  if (streams.quietOutput) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults, none;
  sigemptyset(&defaults);
  for (int signal : kResetSignals) sigaddset(&defaults, signal);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  pid_t pid = -1;
  error = posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? pid : -1;
}

int WaitChild(pid_t pid) {
  ExitDescriptor ended(pid);
  if (ended.fd() < 0) return BlockingWait(pid);  // nothing to poll: a termination request waits for the child
  try {
    EndsWithin(pid, ended.fd(), milliseconds{-1}, OnTermination::Throw);
  } catch (const TerminationRequested&) {
    // Hang the child up as a closed terminal would; one that will not go is killed.
    Stop(pid, ended.fd(), SIGHUP, kHangUpGrace);
    throw;
  }
  return BlockingWait(pid);
}

std::optional<int> WaitChildFor(pid_t pid, milliseconds patience) {
  ExitDescriptor ended(pid);
  try {
    if (!EndsWithin(pid, ended.fd(), patience, OnTermination::Throw)) return std::nullopt;
  } catch (const TerminationRequested&) {
    Stop(pid, ended.fd(), SIGTERM, kStopGrace);
    throw;
  }
  return BlockingWait(pid);
}

int StopChild(pid_t pid, int signal, milliseconds grace) {
  ExitDescriptor ended(pid);
  return Stop(pid, ended.fd(), signal, grace);
}

}  // namespace qm::host

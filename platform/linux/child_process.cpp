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

constexpr int kHangUpGraceMs = 2000;

int BlockingWait(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// A descriptor that becomes readable when the child ends, or -1 where the
// kernel has none; then the wait blocks in waitpid().
int ExitDescriptor(pid_t pid) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
  (void)pid;
  return -1;
#endif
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
  const int exitFd = ExitDescriptor(pid);
  if (exitFd < 0) return BlockingWait(pid);
  try {
    while (WaitForFd(exitFd, POLLIN, std::chrono::milliseconds{-1}).result != WaitResult::Ready) {
    }
  } catch (const TerminationRequested&) {
    // Hang the child up as a closed terminal would; one that will not go is killed.
    kill(pid, SIGHUP);
    pollfd ended{exitFd, POLLIN, 0};
    if (poll(&ended, 1, kHangUpGraceMs) <= 0) kill(pid, SIGKILL);
    BlockingWait(pid);
    close(exitFd);
    throw;
  }
  close(exitFd);
  return BlockingWait(pid);
}

}  // namespace qm::host

/*
 * Runs a program in a session of its own, watches for its end through a pidfd and clears up its
 * process group. The constructor forks and execs; wait() polls the pidfd, reaps the child once and
 * keeps the result in status_, which later calls go by. A failed chdir or exec raises no exception
 * here: it shows up as exit code 126 or 127.
 */
#include "harness/child_process.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <system_error>

namespace e2e {

std::string ExitStatus::describe() const {
  if (signal != 0) return "killed by signal " + std::to_string(signal) + " (" + strsignal(signal) + ")";
  return "exit code " + std::to_string(code);
}

Environment baseEnvironment(const std::filesystem::path& home) {
  Environment env = {
      {"PATH", "/usr/local/bin:/usr/bin:/bin"},
      {"HOME", home.string()},
      {"LANG", "C.UTF-8"},
      {"LC_ALL", "C.UTF-8"},
      {"ASAN_OPTIONS", "detect_leaks=0"},
      {"UBSAN_OPTIONS", "print_stacktrace=1"},
  };
  if (const char* tz = getenv("TZ")) env["TZ"] = tz;
  return env;
}

ChildProcess::ChildProcess(const ProcessSpec& launch) {
  // Everything the child needs is built before fork: after it only
  // async-signal-safe calls are allowed.
  std::vector<std::string> argStrings{launch.program};
  argStrings.insert(argStrings.end(), launch.args.begin(), launch.args.end());
  std::vector<char*> argv;
  // The pointers lead into argStrings, so that vector must be complete before this loop and stay
  // unchanged until execve.
  for (auto& a : argStrings) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (const auto& [name, value] : launch.env) envStrings.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  const std::string cwd = launch.cwd.string();
  const std::string failure = "cannot start " + launch.program + "\n";

  pid_ = fork();
  if (pid_ < 0) throw std::system_error(errno, std::generic_category(), "fork");
  if (pid_ == 0) {
    // Makes the child leader of a new session and group whose id is its pid: TIOCSCTTY needs a
    // session leader, and the destructor's kill(-pid_) needs the group.
    setsid();
    if (launch.terminal >= 0) {
      ioctl(launch.terminal, TIOCSCTTY, 0);
      dup2(launch.terminal, 0);
      dup2(launch.terminal, 1);
      dup2(launch.terminal, 2);
    }
    // A blocked-signal mask survives execve, so one inherited from the test could keep SIGTERM
    // from the program.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    execve(argv[0], argv.data(), envp.data());
    (void)!::write(2, failure.data(), failure.size());
    _exit(127);
  }
  pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0) throw std::system_error(errno, std::generic_category(), "pidfd_open");
}

ChildProcess::~ChildProcess() {
  // An orderly end first, so that a program still running gives back what it
  // holds (a serial port's lock file, its terminal); then the whole group goes.
  if (!status_) {
    kill(pid_, SIGTERM);
    wait(std::chrono::milliseconds{2000});
  }
  kill(-pid_, SIGKILL);  // the whole group: a shell the program started goes too
  if (!status_) {
    kill(pid_, SIGKILL);
    // SIGKILL cannot be caught, so this blocking wait reaps the child and leaves no zombie.
    int raw = 0;
    waitpid(pid_, &raw, 0);
  }
  if (pidfd_ >= 0) close(pidfd_);
}

std::optional<ExitStatus> ChildProcess::wait(std::chrono::milliseconds timeout) {
  // The child can be reaped only once; later calls must answer from the stored status.
  if (status_) return status_;
  pollfd p{pidfd_, POLLIN, 0};
  if (poll(&p, 1, static_cast<int>(timeout.count())) <= 0) return std::nullopt;
  int raw = 0;
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return std::nullopt;
  ExitStatus s;
  if (WIFEXITED(raw)) s.code = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) s.signal = WTERMSIG(raw);
  status_ = s;
  return status_;
}

void ChildProcess::signal(int sig) {
  // Once reaped, the pid may belong to another process.
  if (!status_) kill(pid_, sig);
}

}  // namespace e2e

#include "printer_output.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <optional>

#include "descriptor_io.h"
#include "list_error.h"

extern char** environ;

namespace rn55 {
namespace {

// A command asked to stop gets this long to do so before it is killed; a
// shorter patience (as in the tests) shortens it too.
constexpr int kStopGraceMs = 2'000;
// Where the system gives no process descriptor, how often the end is looked for.
constexpr int kRecheckMs = 20;

// A descriptor that becomes readable when the process ends, or -1 where the
// system has none. Called directly: not every C library declares it.
int OpenProcessDescriptor(pid_t pid) {
  return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
}

std::string DurationText(int ms) {
  if (ms % 1000 != 0) return std::to_string(ms) + " milliseconds";
  return std::to_string(ms / 1000) + (ms == 1000 ? " second" : " seconds");
}

// A started print command, until it has ended and been reaped.
class PrintJob {
 public:
  PrintJob(pid_t pid, const std::string& name) : pid_(pid), name_(name), ended_(OpenProcessDescriptor(pid)) {}

  // Waits at most `ms` (-1: without limit) for the command to end; its wait
  // status, or nothing while it is still running.
  std::optional<int> WaitForEnd(int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
      int status = 0;
      const pid_t reaped = ::waitpid(pid_, &status, WNOHANG);
      if (reaped == pid_) return status;
      if (reaped < 0 && errno != EINTR) throw ListError(name_ + ": cannot wait for it: " + SystemText(errno));
      int left = -1;
      if (ms >= 0) {
        const auto rest = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        left = static_cast<int>(std::max<std::chrono::milliseconds::rep>(rest.count(), 0));
        if (left == 0) return std::nullopt;
      }
      if (ended_.get() >= 0) {
        pollfd ready{ended_.get(), POLLIN, 0};
        ::poll(&ready, 1, left);  // an interruption or the time-out: looked at again above
      } else {
        ::poll(nullptr, 0, left < 0 ? kRecheckMs : std::min(left, kRecheckMs));
      }
    }
  }

  // Ends a command that does not respond: asked with SIGTERM, killed when it
  // has not gone after `graceMs`.
  void Stop(int graceMs) {
    ::kill(pid_, SIGTERM);
    if (WaitForEnd(graceMs)) return;
    ::kill(pid_, SIGKILL);
    WaitForEnd(-1);
  }

 private:
  pid_t pid_;
  std::string name_;
  FileDescriptor ended_;  // readable once the command has ended
};

// What went wrong by the command's wait status, or "".
std::string Failure(int status) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status)) return "it failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  return "it was ended by signal " + std::to_string(WTERMSIG(status));
}

}  // namespace

void SendToDevice(const std::string& path, std::string_view text, int patienceMs) {
  // Never created: a printer that is not there must not turn into a file.
  FileDescriptor device(::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  const std::string name = "printer " + path;
  if (device.get() < 0) throw ListError(name + ": cannot open: " + SystemText(errno));
  const int error = WriteAll(device.get(), text, patienceMs);
  if (error == ETIMEDOUT) {
    throw ListError(name + ": not responding (took nothing for " + DurationText(patienceMs) + ")");
  }
  if (error != 0) throw ListError(name + ": cannot write: " + SystemText(error));
  if (const int closeError = device.Close())
    throw ListError(name + ": cannot write: " + SystemText(closeError));
}

void SendToCommand(const std::vector<std::string>& words, std::string_view text, int patienceMs) {
  const std::string name = "print command " + words.front();
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw ListError(name + ": cannot start: " + SystemText(errno));
  FileDescriptor readEnd(pipeEnds[0]);
  FileDescriptor writeEnd(pipeEnds[1]);

  std::vector<char*> arguments;
  for (const std::string& word : words) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, readEnd.get(), STDIN_FILENO);
  pid_t child = 0;
  const int spawnError = ::posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) throw ListError(name + ": cannot start: " + SystemText(spawnError));
  PrintJob job(child, name);
  readEnd.Close();

  // A command that stops reading must give an error here, not end rn55list.
  ::signal(SIGPIPE, SIG_IGN);
  ::fcntl(writeEnd.get(), F_SETFL, ::fcntl(writeEnd.get(), F_GETFL) | O_NONBLOCK);
  const int writeError = WriteAll(writeEnd.get(), text, patienceMs);
  writeEnd.Close();
  const int graceMs = std::min(kStopGraceMs, patienceMs);
  if (writeError == ETIMEDOUT) {
    job.Stop(graceMs);
    throw ListError(name + ": not responding (took nothing for " + DurationText(patienceMs) + ")");
  }
  // Holding the list, a command that hangs (a spooler that never answers, a
  // printer it waits for) must not hold rn55list with it.
  const std::optional<int> status = job.WaitForEnd(patienceMs);
  if (!status) {
    job.Stop(graceMs);
    throw ListError(name + ": not responding (did not end within " + DurationText(patienceMs) +
                    " of getting the list)");
  }
  if (const std::string failure = Failure(*status); !failure.empty()) throw ListError(name + ": " + failure);
  if (writeError != 0) throw ListError(name + ": did not take the whole list: " + SystemText(writeError));
}

}  // namespace rn55

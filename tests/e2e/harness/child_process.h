#pragma once
// A program started for a test, killed with its process group when the test
// is done with it, so no run leaves processes behind.
#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

// How a process ended.
struct ExitStatus {
  int code = -1;    // exit code, or -1 when a signal ended it
  int signal = 0;   // the signal that ended it, or 0
  std::string describe() const;
};

// The environment a test program gets: a small fixed base (PATH, HOME = the
// working directory, a UTF-8 locale, sanitizer options that keep leak reports
// of a child from turning into its exit status) plus the test's own variables.
using Environment = std::map<std::string, std::string>;
Environment baseEnvironment(const std::filesystem::path& home);

struct ProcessSpec {
  std::string program;
  std::vector<std::string> args;  // after the program name
  std::filesystem::path cwd;
  Environment env;
  int terminal = -1;  // the slave side of a pty: stdin, stdout, stderr and controlling terminal
};

class ChildProcess {
 public:
  explicit ChildProcess(const ProcessSpec& launch);
  ~ChildProcess();  // kills the process group if it still runs
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  int pid() const { return pid_; }
  // Readable (for poll) once the process has ended.
  int exitFd() const { return pidfd_; }
  // Collects the status if the process has ended, waiting up to `timeout`.
  std::optional<ExitStatus> wait(std::chrono::milliseconds timeout);
  bool running() { return !wait(std::chrono::milliseconds(0)); }
  void signal(int sig);

 private:
  int pid_ = -1;
  int pidfd_ = -1;
  std::optional<ExitStatus> status_;
};

}  // namespace e2e

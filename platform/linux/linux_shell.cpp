#include "platform/linux/linux_shell.h"

#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/host_errors.h"
#include "platform/linux/child_process.h"
#include "platform/linux/signals.h"
#include "platform/runtime_error.h"

namespace qm::host {
namespace {

// Gives the terminal back to the display however the shell ends.
class ResumeOnExit {
 public:
  explicit ResumeOnExit(Display& display) : display_(display) { display_.suspend(); }
  ~ResumeOnExit() { display_.resume(); }
  ResumeOnExit(const ResumeOnExit&) = delete;
  ResumeOnExit& operator=(const ResumeOnExit&) = delete;

 private:
  Display& display_;
};

}  // namespace

void LinuxShell::run() {
  const char* named = std::getenv("SHELL");
  ResumeOnExit terminal(display_);
  InterruptsIgnored interrupts;
  // Keys typed during the pause before were meant for the program, not the shell.
  tcflush(STDIN_FILENO, TCIFLUSH);
  int error = 0;
  pid_t pid = -1;
  if (named != nullptr && *named != '\0') pid = StartChild({named}, {}, error);
  if (pid < 0) pid = StartChild({"/bin/sh"}, {}, error);
  if (pid < 0) throw RunTimeError(RunTimeErrorForErrno(error));
  WaitChild(pid);
}

}  // namespace qm::host

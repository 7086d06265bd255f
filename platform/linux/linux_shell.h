#pragma once
// The temporary exit: the user's shell in the same terminal, with the
// terminal in its normal mode while it runs.
#include "platform/display.h"
#include "platform/shell.h"

namespace qm::host {

class LinuxShell : public CommandInterpreter {
 public:
  explicit LinuxShell(Display& display) : display_(display) {}
  // Starts $SHELL (else /bin/sh) with no arguments and waits for it. Ctrl-C
  // and Ctrl-\ belong to the shell meanwhile. RunTimeError 53 when no shell starts.
  void run() override;

 private:
  Display& display_;
};

}  // namespace qm::host

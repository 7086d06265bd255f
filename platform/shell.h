#pragma once
// The command interpreter: the user's shell in the same terminal.
namespace qm {

class CommandInterpreter {
 public:
  virtual ~CommandInterpreter() = default;
  // Starts the shell with no command and returns when the user leaves it.
  virtual void run() = 0;
};

}  // namespace qm

#pragma once
// Starting and awaiting other programs (the shell, printer jobs): run
// directly, never through a shell, with the signals as a fresh program expects.
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace qm::host {

struct ChildStreams {
  int input = -1;             // descriptor for its standard input; -1 keeps ours
  bool quietOutput = false;   // standard output and error to /dev/null
};

// Starts argv[0] (looked up in PATH when it holds no "/"). Returns the
// process id, or -1 with `error` set to the errno of the failure.
pid_t StartChild(const std::vector<std::string>& argv, const ChildStreams& streams, int& error);

// Waits until the child ends and returns its wait status. A termination
// request meanwhile hangs the child up, reaps it and throws TerminationRequested.
int WaitChild(pid_t pid);

// Waits at most `patience` for the child to end and returns its wait status;
// nothing when it is still running then (it is left as it is, not reaped).
// A termination request meanwhile stops the child (StopChild with SIGTERM)
// and throws TerminationRequested.
std::optional<int> WaitChildFor(pid_t pid, std::chrono::milliseconds patience);

// Ends the child: `signal` first, SIGKILL when it is still there after
// `grace`. It is always reaped; returns its wait status.
int StopChild(pid_t pid, int signal, std::chrono::milliseconds grace);

}  // namespace qm::host

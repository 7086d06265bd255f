#pragma once
// Raised out of a wait when SIGTERM, SIGHUP or SIGINT asked the program to end
// (or the terminal went away). Deliberately not a RunTimeError: no error
// handler catches it, so it reaches main(), which restores the terminal and ends.
namespace qm {

struct TerminationRequested {
  int signal = 0;  // the signal that asked, 0 when the terminal was lost
};

}  // namespace qm

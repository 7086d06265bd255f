/*
 * Turns a stop signal into a flag to check between steps and a pipe end to wait on;
 * CatchStopSignals has to run first, as StopFd gives -1 until then.
 */
#include "stop_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "options.h"

namespace qm7sim {
namespace {

int pipeEnds[2] = {-1, -1};
volatile sig_atomic_t stopRequested = 0;

// The write may change errno under the interrupted code, so it is put back; a full pipe cannot
// block the handler because both ends are non-blocking.
void OnStop(int) {
  const int saved = errno;
  stopRequested = 1;
  const char one = 1;
  (void)!write(pipeEnds[1], &one, 1);
  errno = saved;
}

}  // namespace

void CatchStopSignals() {
  if (pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) throw SetupError("cannot make a pipe for signals");
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a sleep returns at once with EINTR
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) sigaction(sig, &action, nullptr);
}

int StopFd() { return pipeEnds[0]; }

void ThrowIfStopped() {
  if (stopRequested) throw Stopped{};
}

}  // namespace qm7sim

#pragma once
// SIGTERM, SIGINT and SIGHUP end the simulator cleanly: every wait watches a
// pipe the signal handler writes to, and the wait throws Stopped.
namespace qm7sim {

struct Stopped {};

void CatchStopSignals();
// Readable once a stop signal has come.
int StopFd();
// Throws Stopped when a stop signal has come.
void ThrowIfStopped();

}  // namespace qm7sim

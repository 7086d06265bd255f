#pragma once
// What every step of an exchange works with.
#include "event_log.h"
#include "line.h"
#include "line_clock.h"
#include "options.h"

namespace qm7sim {

struct Session {
  const Options& options;
  Line& line;
  EventLog& log;
  Duration byteTime;  // simulated line timing; zero without --baud and on a real port
};

}  // namespace qm7sim

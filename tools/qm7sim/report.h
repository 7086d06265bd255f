#pragma once
// The figures of one exchange, and the --report file that carries them.
#include <string>

namespace qm7sim {

struct ExchangeFigures {
  std::string outcome = "complete";  // complete, stopped, hung-up, no-ack
  long bytesSent = 0;
  long acksReceived = 0;
  // From the start of the first byte on the line to the arrival of the last
  // acknowledgement.
  double transferSeconds = 0;
};

// Writes key=value lines to a temporary file renamed over `path`, so a reader
// sees the old report or the new one, never half of one. `baud` 0 leaves out
// wire_seconds.
void WriteReport(const std::string& path, const ExchangeFigures& figures, int baud);

}  // namespace qm7sim

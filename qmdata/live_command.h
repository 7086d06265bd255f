#pragma once
// qmdata live: the live readings of main menu item 4, one line a reading on
// standard output as it comes.
#include <optional>
#include <string>

namespace qmdata {

struct LiveOptions {
  std::string port;  // COM1 (by QMLINK.CFG) or a device path
  std::optional<std::string> setup;
  std::optional<int> baud;
  std::optional<int> count;         // readings before the end; none: until a signal or silence
  std::optional<double> fullScale;  // for an instrument that sends no configuration block
  double waitSeconds = 0;
  bool json = false;
};

// Exit status 0 after `count` readings, a termination signal or a reader of
// standard output that has gone; 1 when the exchange failed or the instrument
// fell silent (one line on standard error).
int LiveFromInstrument(const LiveOptions& o);

}  // namespace qmdata

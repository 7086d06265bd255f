#pragma once
// One leg of the transfer benchmark: the simulator with --once and --report,
// and a program side (the baseline, or qmlink driven through its menus).
#include <optional>
#include <string>

namespace bench {

struct Measure {
  int count = 65535;  // two-byte readings
  int baud = 0;       // 0: no line timing
  bool cpu = false;   // sample the program's CPU time over the transfer
};

struct LegResult {
  std::string error;  // empty when the leg ran to a complete transfer
  double transferSeconds = 0;
  double wireSeconds = 0;
  std::optional<double> cpuSeconds;  // user + system of the program over the transfer
};

LegResult RunBaselineLeg(const Measure& m);
LegResult RunQmlinkLeg(const Measure& m);

}  // namespace bench

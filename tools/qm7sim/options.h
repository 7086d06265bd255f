#pragma once
// The simulator's command line.
#include <optional>
#include <stdexcept>
#include <string>

namespace qm7sim {

// A wrong command line or unusable input: the message goes to stderr, exit 2.
struct SetupError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// How the readings are made up when no data file is given.
struct GeneratedData {
  int kind = 81;
  int width = 1;
  int count = 100;
  int intervalTicks = 10;
  int ticksPerSecond = 1;
  std::optional<double> fullScale;  // default 100 (one-byte) or 1000 (two-byte)
  int overRangeEvery = 0;           // 0: no over-range readings
};

struct Options {
  // Where: a pseudo-terminal behind a symlink, or a real serial port.
  std::string link;
  std::string device;

  // What: a data file, or generated readings.
  std::string file;
  GeneratedData generated;

  // Faults.
  std::optional<long> stopAfter;
  bool invert = false;
  bool noAckWait = false;
  int strayBytes = 0;  // sent while the program has the line closed after the wake-up

  // Live display.
  bool live = false;
  bool noBlock = false;
  bool autoMode = false;  // live or transfer, as the program asks
  int liveIntervalMs = 500;

  // Timing and sequence.
  int baud = 0;  // 0: no line timing
  int settleMs = 100;
  std::optional<double> reopenWaitSeconds;
  bool once = false;

  // Records.
  std::string logFile;
  std::string reportFile;
};

// Parses argv; prints the usage (-h, --help) or the version (--version) and
// exits 0 for those; throws SetupError.
Options ParseOptions(int argc, char** argv);

}  // namespace qm7sim

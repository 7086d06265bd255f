#pragma once
// The pseudo-terminal's own round trip at a line's pace: what every byte of a
// transfer on a pty costs beyond the wire's time, whatever the program does.
#include <string>

namespace bench {

struct RoundTrip {
  std::string error;  // empty when it was measured
  double medianMicros = 0;
};

// `exchanges` times, one every twenty bit times at `baud` (a byte and its
// acknowledgement): a byte written to the master side, taken on the slave
// side by a blocking read and answered with 0x00 at once, the answer read
// back on the master side after a wait in poll(), as the simulator does.
RoundTrip MeasurePtyRoundTrip(int baud, int exchanges);

}  // namespace bench

#pragma once
// Sending the instrument's bytes one at a time, each at the moment the line
// would deliver it, and taking the program's acknowledgements.
//
// Line timing: a byte is written when its ten bit times have passed after its
// start; the next byte starts when the acknowledgement has had its ten bit
// times after the program sent it. The program's reaction (write to ack read)
// is measured, but the schedule itself runs on ideal times, so the
// simulator's own late wake-ups do not pile up over a transfer.
#include <cstdint>
#include <optional>
#include <string>

#include "line_clock.h"
#include "report.h"
#include "session.h"

namespace qm7sim {

// The exchange cannot go on; `outcome` says why (hung-up, no-ack).
struct Abandoned {
  std::string outcome;
};

class Sender {
 public:
  explicit Sender(Session& session);  // the line is free from now on

  // Sends b (inverted with --invert). False, sending nothing, once the
  // --stop-after budget is spent. Throws Abandoned when the program has gone.
  bool send(std::uint8_t b);
  // Waits for the acknowledgement of the byte sent last.
  void awaitAck();
  // Whether the program sends a byte within `wait` (taken like an acknowledgement).
  bool heardWithin(Duration wait);
  // Takes acknowledgements until `deadline`; false when the program hangs up.
  bool idleUntil(Time deadline);
  // After sending without waiting: the missing acknowledgements, or why they
  // did not come.
  std::optional<std::string> collectAcks();

  ExchangeFigures figures(const std::string& outcome) const;

 private:
  // Takes one byte from the program: false when the wait ended otherwise.
  bool awaitByte(Time deadline, std::string& why);
  void take(std::uint8_t b, Time readAt);

  Session& s_;
  // An exchange timed for --report logs no bytes (only a wrong
  // acknowledgement): the figures would carry the cost of every line.
  const bool logBytes_;
  long sent_ = 0, acks_ = 0;
  Time nextStart_;                     // when the next byte may start on the line
  Time firstStart_{}, lastWriteIdeal_{}, lastWriteReal_{}, lastAckArrival_{};
};

}  // namespace qm7sim

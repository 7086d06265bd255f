#pragma once
// Following what the program does on the line between exchanges: the two
// wake-up bytes, its close for two seconds and its reopening.
#include "session.h"

namespace qm7sim {

// Returns once two 0x00 bytes have come in a row; other bytes are logged and
// ignored, and a hang-up starts the count again.
void WaitForWakeUp(Session& s);
// Returns once the program has closed the line and opened it again (or, with
// --reopen-wait, once that time has passed).
void WaitForReopening(Session& s);
// Returns once the program has closed the line; what it sends meanwhile is
// logged and ignored.
void WaitForHangUp(Session& s);

}  // namespace qm7sim

#pragma once
// One exchange after the program's reopening: the transfer of the block and
// the readings, or the live display.
#include "recording.h"
#include "report.h"
#include "session.h"

namespace qm7sim {

// The block, then the readings, each byte after the acknowledgement of the
// one before (or back to back with --no-ack-wait).
ExchangeFigures RunTransfer(Session& s, const Recording& recording);

// The block (unless --no-block), then one reading every --live-interval
// until the program closes the line.
ExchangeFigures RunLive(Session& s, const Recording& recording);

// A one-byte instrument that serves both: the block, then the live display's
// readings when the program sends a 0x00 of its own right after it (as the
// live display does), else the stored readings. Two-byte recordings are
// transferred.
ExchangeFigures RunAuto(Session& s, const Recording& recording);

}  // namespace qm7sim

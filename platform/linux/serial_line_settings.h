#pragma once
// The line settings of an open serial device: raw bytes at the open text's
// speed and framing, the receiver on, carrier and flow control left alone.
#include "platform/serial_open_text.h"

namespace qm::host {

// False when the device refuses them (or is not a terminal device at all).
// A read then returns at once with what is there.
bool ApplyLineSettings(int fd, const ComSettings& settings);

// The line's own time-out (VTIME, VMIN 0): a read without O_NONBLOCK returns
// with the first byte or after `tenths` tenths of a second (0 to 255) with
// nothing. False when the device refuses it.
bool SetReadWait(int fd, int tenths);

}  // namespace qm::host

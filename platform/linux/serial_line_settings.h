#pragma once
// The line settings of an open serial device: raw bytes at the open text's
// speed and framing, the receiver on, carrier and flow control left alone.
#include "platform/serial_open_text.h"

namespace qm::host {

// False when the device refuses them (or is not a terminal device at all).
bool ApplyLineSettings(int fd, const ComSettings& settings);

}  // namespace qm::host

#pragma once
// The open files and devices of the program: the disk file or serial port on
// channel 1 and the printer on channel 2.
#include "program.h"

namespace qm {

// Closes every open file and device.
void CloseAllChannels(Program& p);

}  // namespace qm

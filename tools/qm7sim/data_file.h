#pragma once
// Reading a data file in qmlink's layout: five quoted texts, the 34 block
// values, then the readings the block announces, one item per line.
#include <string>

#include "recording.h"

namespace qm7sim {

// Throws SetupError naming the file (and the line) when it cannot be read or
// does not hold a whole recording.
Recording ReadDataFile(const std::string& path);

}  // namespace qm7sim

#pragma once
// Where printer runs go: their bytes as they are, or drawn as the pdf:
// printer target draws them, into a PDF file of one or more runs.
#include <string>
#include <vector>

#include "platform/device_map.h"

namespace qmdata {

// Draws the runs into a PDF written to `fd` (the descriptor stays the
// caller's), each run beginning a new sheet, on `paper` within `marginMm`.
// A font missing or a failed write is a host::HostFileError naming `shown`.
void WritePdfRuns(const std::vector<std::string>& runs, qm::DeviceMap::Paper paper, int marginMm, int fd,
                  const std::string& shown);

// Whether a name ends in ".pdf", in any case.
bool NamesPdf(const std::string& path);

}  // namespace qmdata

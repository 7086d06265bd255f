#pragma once
// The export file: a data set for other programs, in display units. One item
// a line ended by CR LF: 20 lines that describe the data set (texts quoted,
// whole numbers plain, values in the data set's reading pictures), then every
// reading's value in the reading picture. Written only, never read back.
#include <string>

#include "records/dataset.h"

namespace qm {

// 20 + readingCount lines, from the data set's stored and derived values.
std::string FormatExportFile(const DataSet& d);

}  // namespace qm

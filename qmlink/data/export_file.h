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

// Reads an export file back into `into`: the describing lines, the values
// derived from them as a decoded block derives them (reading width, units
// per count, interval seconds, reading pictures from the decimals the values
// are written with) and the readings as counts. A two-byte count of 1025 is
// over range; the block stays all 0 and the duration headings are left to
// the caller. Files of earlier program versions load too, as data files do.
// Error 62 when the file ends before its readings, 80 for a describing line
// or a value that makes no sense, 6 for a count outside 16 bits; the detail
// names `fileName` and the line. `into` is changed only when all was read.
void ParseExportFile(std::string_view content, DataSet& into, std::string_view fileName = {});

}  // namespace qm

#pragma once
// The data file: what a data set keeps from one run to the next. One item a
// line ended by CR LF: the transfer date and time and the three
// identification texts quoted, the 34 configuration block values, then the
// readings without the offset, all in plain number form. The block says how
// many readings follow; there is no count line.
#include <string>
#include <string_view>

#include "records/dataset.h"

namespace qm {

// 39 + readingCount lines.
std::string FormatDataFile(const DataSet& d);

// Reads the stored fields into `into`: the texts, the block, readingCount and
// lastReadingIndex from block values 32 and 33, and `readings` (index 0 to
// readingCount, the last one 0). Files of earlier program versions load too:
// LF line ends, a Ctrl-Z at the end, texts without quotes. Error 62 when the
// file ends before its last reading, 80 for a block value outside 0..255, 6
// for a reading outside 16 bits; the error's detail names the line at fault
// and what was wrong there, after `fileName` when one is given
// ("DATA\RUN7.DAT, line 52: the file ends before ..."). `into` is changed
// only when all was read.
void ParseDataFile(std::string_view content, DataSet& into, std::string_view fileName = {});

}  // namespace qm

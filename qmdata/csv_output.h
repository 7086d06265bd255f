#pragma once
// A data set's readings as CSV (RFC 4180: CR LF line ends, fields quoted
// where they hold a comma, a quote or a line end), one row a reading, in
// the values and duration texts the table writes for a period of one reading.
#include <functional>
#include <optional>
#include <string_view>

#include "records/dataset.h"

namespace qmdata {

// Receives the CSV in pieces of some tens of kilobytes.
using ByteSink = std::function<void(std::string_view)>;

// `firstReadingTime`: the first reading's civil moment (seconds from 1970),
// which adds the `time` column.
void WriteCsv(const qm::DataSet& d, std::optional<double> firstReadingTime, const ByteSink& sink);

// The field as RFC 4180 writes it.
void AppendCsvField(std::string& out, std::string_view field);

}  // namespace qmdata

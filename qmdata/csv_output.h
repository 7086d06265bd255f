#pragma once
// A data set's readings as CSV (RFC 4180: CR LF line ends, fields quoted
// where they hold the delimiter, a quote or a line end), one row a reading,
// in the values and duration texts the table writes for a period of one
// reading.
#include <functional>
#include <optional>
#include <string_view>

#include "records/dataset.h"

namespace qmdata {

// Receives the CSV in pieces of some tens of kilobytes.
using ByteSink = std::function<void(std::string_view)>;

// How the fields are written, for the spreadsheet that reads them.
struct CsvForm {
  char delimiter = ',';
  bool decimalComma = false;  // 12,5 for 12.5 in elapsed_s and value
  bool utc = false;           // `time` in UTC rather than the local zone
  bool fileColumn = false;    // a first column `file`: rows of several files in one CSV
};

// Why a delimiter cannot separate fields; none for one that can.
std::optional<std::string> DelimiterFault(std::string_view text);

// The header line; `withTime` adds the `time` column.
std::string CsvHeader(const CsvForm& form, bool withTime);

// The rows of one data set. `firstReadingUtc`: the first reading's moment in
// UTC (seconds from 1970), which fills the `time` column; `file` is the first
// column's field when the form has one.
void WriteCsvRows(const qm::DataSet& d, std::optional<double> firstReadingUtc, const CsvForm& form,
                  std::string_view file, const ByteSink& sink);

// The header and the rows of one data set.
void WriteCsv(const qm::DataSet& d, std::optional<double> firstReadingUtc, const CsvForm& form, const ByteSink& sink);

// The field as RFC 4180 writes it between `delimiter`s.
void AppendCsvField(std::string& out, std::string_view field, char delimiter = ',');

}  // namespace qmdata

/*
 * Lays out data sets as CSV and hands the text in pieces to a sink the caller supplies. WriteCsv
 * sends the header and then the rows; for a merged table the caller sends CsvHeader once and calls
 * WriteCsvRows for each data set. Header and rows choose their columns separately, so both need
 * the same form and must agree on whether there is a time.
 */
#include "qmdata/csv_output.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "config/textforms.h"
#include "data/analyses.h"
#include "data/over_range_rule.h"
#include "data/reading_pictures.h"
#include "platform/cp437.h"
#include "qmdata/civil_time.h"
#include "qmdata/plain_forms.h"

namespace qmdata {
namespace {

constexpr std::size_t kFlushBytes = 64 * 1024;

std::string_view Trimmed(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

// The numbers' decimal point as the form writes it.
std::string WithDecimalSign(std::string text, const CsvForm& form) {
  if (form.decimalComma)
    for (char& c : text)
      if (c == '.') c = ',';
  return text;
}

// The value fields of the readings, laid out once for each count: a data set
// of 65535 readings holds few distinct ones.
class ValueFields {
 public:
  // Keeps a reference to `form`, which must outlive this object.
  ValueFields(const qm::DataSet& d, const CsvForm& form)
      : picture_("#" + d.readingFormat), unitsPerCount_(d.unitsPerCount), form_(form) {}
  std::string_view of(int reading) {
    // Shifts a 16-bit reading into the table: -32768 goes to slot 0, 0 to 32768 and 32767 to the
    // last, 65535.
    auto& slot = fields_[static_cast<std::size_t>(reading + 32768)];
    if (!slot) {
      // The table's cell for a group of this one reading.
      const std::string text = qm::PictureForm(picture_, qm::AverageValue(reading, 1, unitsPerCount_));
      slot.emplace();
      // Stored already trimmed, with its decimal sign and any quotes, so a row can append it as it
      // is.
      AppendCsvField(*slot, WithDecimalSign(std::string(Trimmed(text)), form_), form_.delimiter);
    }
    return *slot;
  }

 private:
  std::string picture_;
  double unitsPerCount_;
  const CsvForm& form_;
  std::vector<std::optional<std::string>> fields_ = std::vector<std::optional<std::string>>(65536);
};

}  // namespace

std::optional<std::string> DelimiterFault(std::string_view text) {
  // The length is tested first, so that text[0] exists below. A backslash followed by t is two
  // characters and is refused; a real tab passes.
  if (text.size() != 1) return "one character, such as ; or a tab";
  const char c = text[0];
  if (c == '"' || c == '\r' || c == '\n') return "a quote or a line end cannot separate fields";
  if (static_cast<unsigned char>(c) >= 0x80 || (c < ' ' && c != '\t')) return "a character of ASCII, or a tab";
  return std::nullopt;
}

void AppendCsvField(std::string& out, std::string_view field, char delimiter) {
  // The delimiter in use decides what is quoted: 12,5 stays bare between semicolons but needs
  // quotes between commas. A quote inside the field is doubled.
  const char special[] = {delimiter, '"', '\r', '\n'};
  if (field.find_first_of(std::string_view(special, sizeof special)) == std::string_view::npos) {
    out.append(field);
    return;
  }
  out.push_back('"');
  for (const char c : field) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  out.push_back('"');
}

std::string CsvHeader(const CsvForm& form, bool withTime) {
  std::string out;
  const auto name = [&](std::string_view n) {
    if (!out.empty()) out.push_back(form.delimiter);
    AppendCsvField(out, n, form.delimiter);
  };
  if (form.fileColumn) name("file");
  for (const char* n : {"index", "elapsed_s", "elapsed"}) name(n);
  if (withTime) name("time");
  for (const char* n : {"value", "unit", "counts", "over_range", "left_out"}) name(n);
  return out + "\r\n";
}

void WriteCsvRows(const qm::DataSet& d, std::optional<double> firstReadingUtc, const CsvForm& form,
                  std::string_view file, const ByteSink& sink) {
  const char sep = form.delimiter;
  std::string out;
  out.reserve(kFlushBytes + 512);
  const auto field = [&](std::string_view text) {
    AppendCsvField(out, text, sep);
    out.push_back(sep);
  };
  std::string fileField;
  if (form.fileColumn) {
    AppendCsvField(fileField, file, sep);
    fileField.push_back(sep);
  }
  std::string unit;
  AppendCsvField(unit, qm::Cp437ToUtf8(d.currentTypeUnit), sep);
  // An interval of 3 ticks at 2 a second is 1.5 s, so times get decimals; 4 ticks make whole
  // seconds and they do not.
  const bool fractionalTime = d.ticksPerSecond != 0 && d.intervalTicks % d.ticksPerSecond != 0;
  const int rawOverRange = d.overRangeCount;
  // Carries state from one reading to the next, so `keeps` must be called exactly once for each
  // reading, in order.
  qm::OverRangeRule rule(d.overRangeCount, d.offsetCounts);
  ValueFields values(d, form);
  const auto integer = [&](long long x) {
    char text[24];
    field(std::string_view(text, static_cast<std::size_t>(std::to_chars(text, text + sizeof text, x).ptr - text)));
  };
  // The last index is included; a negative one gives no rows.
  for (int i = 0; i <= d.lastReadingIndex; ++i) {
    const int reading = d.readings[static_cast<std::size_t>(i)];
    const double ticks = static_cast<double>(i) * d.intervalTicks;
    const double seconds = ticks / d.ticksPerSecond;
    out += fileField;
    integer(i);
    field(WithDecimalSign(PlainDecimal(seconds), form));
    field(Trimmed(qm::FormatDuration(d, static_cast<float>(ticks)).durationText));
    if (firstReadingUtc) {
      // The offset of the moment the text shows: the readings are evenly
      // spaced in elapsed time, and a clock change moves the offset.
      const double utc = *firstReadingUtc + seconds;
      // Rounded before the offset is looked up, so that near a clock change the offset belongs to
      // the second that is printed.
      const double shown = fractionalTime ? utc : std::round(utc);
      const std::int64_t offset = form.utc ? 0 : LocalOffsetAt(shown);
      field(LocalMomentText(shown + static_cast<double>(offset), offset, fractionalTime));
    }
    // As the table leaves a cell without a value: the over-range reading and the one after it.
    const bool kept = rule.keeps(reading);
    // A reading left out gives an empty field, and the separator after it keeps the columns in
    // place.
    if (kept) out += values.of(reading);
    out.push_back(sep);
    out += unit;
    out.push_back(sep);
    // Takes the applied offset back out, so a reading of 1050 with an offset of 50 counts gives
    // 1000. The over-range count is compared on this scale, and the column is filled even where
    // the value is empty.
    const int counts = reading - d.offsetCounts;
    integer(counts);
    const bool overRange = counts == rawOverRange;
    field(overRange ? "1" : "0");
    // Why the value is empty: the one left out is over range itself or the one after such a reading.
    AppendCsvField(out, kept ? "" : overRange ? "over_range" : "after_over_range", sep);
    out += "\r\n";
    // Tested only after a whole row, so a piece does not end inside one; the 512 bytes reserved
    // beyond the limit leave room for that last row.
    if (out.size() >= kFlushBytes) {
      sink(out);
      out.clear();
    }
  }
  // Sends what is left below the limit, which may be nothing.
  sink(out);
}

void WriteCsv(const qm::DataSet& d, std::optional<double> firstReadingUtc, const CsvForm& form, const ByteSink& sink) {
  sink(CsvHeader(form, firstReadingUtc.has_value()));
  WriteCsvRows(d, firstReadingUtc, form, "", sink);
}

}  // namespace qmdata

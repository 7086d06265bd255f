#include "qmdata/csv_output.h"

#include <charconv>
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

void AppendInt(std::string& out, long long x) {
  char text[24];
  const auto r = std::to_chars(text, text + sizeof text, x);
  out.append(text, r.ptr);
}

// The value texts of the readings, laid out once for each count: a data set
// of 65535 readings holds few distinct ones.
class ValueTexts {
 public:
  ValueTexts(const qm::DataSet& d) : picture_("#" + d.readingFormat), unitsPerCount_(d.unitsPerCount) {}
  std::string_view of(int reading) {
    auto& slot = texts_[static_cast<std::size_t>(reading + 32768)];
    if (!slot) {
      // The table's cell for a group of this one reading.
      const std::string text = qm::PictureForm(picture_, qm::AverageValue(reading, 1, unitsPerCount_));
      slot = std::string(Trimmed(text));
    }
    return *slot;
  }

 private:
  std::string picture_;
  double unitsPerCount_;
  std::vector<std::optional<std::string>> texts_ = std::vector<std::optional<std::string>>(65536);
};

}  // namespace

void AppendCsvField(std::string& out, std::string_view field) {
  if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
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

void WriteCsv(const qm::DataSet& d, std::optional<double> firstReadingTime, const ByteSink& sink) {
  std::string out;
  out.reserve(kFlushBytes + 512);
  out += firstReadingTime ? "index,elapsed_s,elapsed,time,value,unit,counts,over_range\r\n"
                          : "index,elapsed_s,elapsed,value,unit,counts,over_range\r\n";
  std::string unit;
  AppendCsvField(unit, qm::Cp437ToUtf8(d.currentTypeUnit));
  const bool fractionalTime = d.ticksPerSecond != 0 && d.intervalTicks % d.ticksPerSecond != 0;
  const int rawOverRange = d.overRangeCount;
  qm::OverRangeRule rule(d.overRangeCount, d.offsetCounts);
  ValueTexts values(d);
  for (int i = 0; i <= d.lastReadingIndex; ++i) {
    const int reading = d.readings[static_cast<std::size_t>(i)];
    const double ticks = static_cast<double>(i) * d.intervalTicks;
    const double seconds = ticks / d.ticksPerSecond;
    AppendInt(out, i);
    out.push_back(',');
    out += PlainDecimal(seconds);
    out.push_back(',');
    out += Trimmed(qm::FormatDuration(d, static_cast<float>(ticks)).durationText);
    out.push_back(',');
    if (firstReadingTime) {
      out += IsoMomentText(*firstReadingTime + seconds, fractionalTime);
      out.push_back(',');
    }
    // As the table leaves a cell without a value: the over-range reading and the one after it.
    const bool kept = rule.keeps(reading);
    if (kept) out += values.of(reading);
    out.push_back(',');
    out += unit;
    out.push_back(',');
    const int counts = reading - d.offsetCounts;
    AppendInt(out, counts);
    out += counts == rawOverRange ? ",1\r\n" : ",0\r\n";
    if (out.size() >= kFlushBytes) {
      sink(out);
      out.clear();
    }
  }
  sink(out);
}

}  // namespace qmdata

#include "qmdata/live_lines.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "config/textforms.h"
#include "platform/cp437.h"
#include "qmdata/csv_output.h"

namespace qmdata {
namespace {

std::string_view Trimmed(std::string_view t) {
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  return t;
}

std::string JsonString(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

LiveLines::LiveLines(const qm::DataSet& d, bool json)
    // One place more than the display's picture, as qmdata csv writes values,
    // so that a negative reading keeps its figures.
    : picture_("#" + d.readingFormat),
      unitsPerCount_(d.unitsPerCount),
      maxCount_(d.maxCount),
      rule_(d.overRangeCount, 0),
      json_(json) {
  const std::string unit = qm::Cp437ToUtf8(d.currentTypeUnit);
  if (json_) {
    unit_ = JsonString(unit);
  } else {
    AppendCsvField(unit_, unit);
  }
}

std::string LiveLines::header() const { return json_ ? "" : "time,value,unit\r\n"; }

std::string LiveLines::valueText(int counts) const {
  const std::string laidOut = qm::PictureForm(picture_, unitsPerCount_ * counts);
  std::string_view t = Trimmed(laidOut);
  // A figure too wide for the picture comes after a "%".
  if (!t.empty() && t.front() == '%') t.remove_prefix(1);
  return std::string(t);
}

std::string LiveLines::line(const std::string& time, int counts) {
  const bool kept = rule_.keeps(counts) && counts <= maxCount_;
  const std::string value = kept ? valueText(counts) : "";
  if (!json_) return time + "," + value + "," + unit_ + "\r\n";
  std::string number = value.empty() ? "null" : value;
  // JSON wants a figure before the point.
  if (number.starts_with('.')) number.insert(0, "0");
  if (number.starts_with("-.")) number.insert(1, "0");
  return "{\"time\":" + JsonString(time) + ",\"value\":" + number + ",\"unit\":" + unit_ + "}\n";
}

}  // namespace qmdata

/*
 * Describes one data set either as labelled text lines or as a single JSON object. Both public
 * functions first gather the same Facts from the file and then only lay them out, so the two forms
 * agree on every figure. Identification texts, names and units pass from code page 437 to UTF-8
 * during the gathering, so the layout code doesn't convert them again. The JSON goes through its
 * own serializer instead of the library's dump(), which keeps fractions in plain decimal digits.
 */
#include "qmdata/info_output.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

#include "config/textforms.h"
#include "data/analyses.h"
#include "data/reading_pictures.h"
#include "platform/cp437.h"
#include "qmdata/civil_time.h"
#include "qmdata/plain_forms.h"

namespace qmdata {
namespace {

// Every figure of the block, gathered once for both forms.
struct Facts {
  std::string layout, id1, id2, id3, date, time, model, quantity, unit;
  // None when the transfer date and time don't give a moment; the raw texts are still shown.
  std::optional<std::string> isoTransfer;
  double fullScale = 0, intervalSeconds = 0, durationSeconds = 0;
  int decimals = 0, intervalInUnit = 0, readings = 0, overRange = 0, averageLeftOut = 0;
  std::string intervalUnit, duration, firstElapsed, lastElapsed;
  std::optional<double> average;
  std::string averageText;
};

// Strips spaces only. A text of nothing but spaces has to return early, because substr would throw
// on npos. "  12.5 " has its first figure at 2 and its last at 5, so 4 characters are kept.
std::string Trim(std::string t) {
  const auto a = t.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  return t.substr(a, t.find_last_not_of(' ') - a + 1);
}

// Counts the characters after the last point: "###.##" has 6 characters with the point at 3, which
// gives 2. A picture without a point gives 0.
int DecimalsOf(std::string_view picture) {
  const auto point = picture.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(picture.size() - point - 1);
}

Facts FactsOf(const InputFile& f) {
  const qm::DataSet& d = f.file.data;
  const auto u = [](const std::string& t) { return qm::Cp437ToUtf8(t); };
  Facts x;
  x.layout = f.file.layout == qm::FileLayout::DataFile ? "data file" : "export file";
  x.id1 = u(d.idText1);
  x.id2 = u(d.idText2);
  x.id3 = u(d.idText3);
  x.date = d.transferDate;
  x.time = d.transferTime;
  if (const auto m = TransferMoment(d.transferDate, d.transferTime)) x.isoTransfer = IsoMomentText(*m, false);
  x.model = u(d.modelDesignation);
  x.quantity = u(d.currentTypeName);
  x.unit = u(d.currentTypeUnit);
  x.fullScale = d.fullScale;
  x.decimals = DecimalsOf(d.readingFormat);
  x.intervalInUnit = d.intervalInUnit;
  x.intervalUnit = u(d.intervalUnitLabel);
  // A tick rate of 0 gives 0 seconds instead of a division by zero. The cast keeps the fraction: 5
  // ticks at 10 per second are 0.5 s.
  x.intervalSeconds = d.ticksPerSecond ? static_cast<double>(d.intervalTicks) / d.ticksPerSecond : 0;
  x.readings = d.readingCount;
  x.duration = d.timeText3;
  x.durationSeconds = d.ticksPerSecond ? static_cast<double>(d.totalTicks) / d.ticksPerSecond : 0;
  // An index below 0, as in an empty set, counts as 0, so the last reading then shows the same
  // elapsed time as the first.
  const float lastTicks = static_cast<float>(std::max(d.lastReadingIndex, 0)) * static_cast<float>(d.intervalTicks);
  x.firstElapsed = qm::FormatDuration(d, 0).durationText;
  x.lastElapsed = qm::FormatDuration(d, lastTicks).durationText;
  // The index is inclusive, and a negative one skips the loop. The offset comes off each stored
  // reading before it is compared with the over-range count.
  for (int i = 0; i <= d.lastReadingIndex; ++i)
    if (d.readings[static_cast<std::size_t>(i)] - d.offsetCounts == d.overRangeCount) ++x.overRange;
  const qm::AverageResult a = qm::WholeDataSetAverageOf(d);
  x.averageLeftOut = a.skippedCount;
  // Without a finite result the average stays none and its text empty. Otherwise the number is
  // read back from the formatted text, so that both carry the same digits.
  if (std::isfinite(a.resultValue)) {
    // As the whole-data-set report writes it: the reading picture with two more whole places.
    x.averageText = Trim(qm::PictureForm("##" + d.readingFormat, a.resultValue));
    // A picture too narrow for the figure writes "%" in front of it.
    x.average = qm::TextToNumber(std::string_view(x.averageText).substr(x.averageText.starts_with('%') ? 1 : 0));
  }
  return x;
}

// The value as dump() writes it, but every number with a fraction in plain
// decimal digits where dump() would write 1e-05 or 1e+16.
std::string OneLine(const nlohmann::ordered_json& j) {
  if (j.is_number_float()) {
    const double v = j.get<double>();
    // JSON has no infinity or NaN, so these become null.
    return std::isfinite(v) ? PlainDecimal(v) : "null";
  }
  const bool object = j.is_object();
  // Invalid UTF-8, which a file path may hold, is replaced; the default handler would throw.
  if (!object && !j.is_array()) return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string out = object ? "{" : "[";
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (it != j.begin()) out += ',';
    // Only objects have keys; key() throws on an array's iterator.
    if (object) out += nlohmann::json(it.key()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + ":";
    // Recursion carries the plain number form into nested objects and arrays.
    out += OneLine(*it);
  }
  return out + (object ? "}" : "]");
}

}  // namespace

std::string InfoText(const InputFile& f) {
  const Facts x = FactsOf(f);
  std::string t;
  const auto line = [&](std::string_view label, const std::string& value) {
    // A name or text that holds a line end stays on its line.
    t.append(label).append(": ").append(EscapedControls(value)).push_back('\n');
  };
  line("file", f.path);
  line("layout", x.layout);
  line("identification 1", x.id1);
  line("identification 2", x.id2);
  line("identification 3", x.id3);
  line("transfer", x.date + " " + x.time + (x.isoTransfer ? " (" + *x.isoTransfer + ")" : ""));
  line("model", x.model);
  line("quantity", x.quantity);
  line("unit", x.unit);
  line("full scale", PlainDecimal(x.fullScale) + " " + x.unit);
  line("decimals", std::to_string(x.decimals));
  line("interval", std::to_string(x.intervalInUnit) + " " + x.intervalUnit + " (" + PlainDecimal(x.intervalSeconds) + " s)");
  line("readings", std::to_string(x.readings));
  line("duration", x.duration);
  line("first reading", x.firstElapsed);
  line("last reading", x.lastElapsed);
  line("over range", std::to_string(x.overRange));
  // The count left out is shown even without an average: "none (3 readings left out)".
  line("average", (x.average ? x.averageText + " " + x.unit : std::string("none")) + " (" +
                      std::to_string(x.averageLeftOut) + " readings left out)");
  return t;
}

std::string InfoJson(const InputFile& f) {
  const Facts x = FactsOf(f);
  // The ordered type keeps insertion order, so the order of the assignments below is the order of
  // the output.
  nlohmann::ordered_json j;
  // Raised when a field changes its meaning; new fields leave it as it is.
  j["format"] = kInfoJsonFormat;
  j["file"] = f.path;
  j["layout"] = x.layout;
  // Named as the configuration report labels the three texts.
  j["identification"] = {{"site", x.id1}, {"measuring_point", x.id2}, {"instrument", x.id3}};
  j["transfer_date"] = x.date;
  j["transfer_time"] = x.time;
  // A default-constructed value is null, so the key is present even without a moment.
  j["transfer"] = x.isoTransfer ? nlohmann::ordered_json(*x.isoTransfer) : nlohmann::ordered_json();
  j["model"] = x.model;
  j["quantity"] = x.quantity;
  j["unit"] = x.unit;
  j["full_scale"] = x.fullScale;
  j["decimals"] = x.decimals;
  j["interval"] = x.intervalInUnit;
  j["interval_unit"] = x.intervalUnit;
  j["interval_s"] = x.intervalSeconds;
  j["readings"] = x.readings;
  j["duration"] = x.duration;
  j["duration_s"] = x.durationSeconds;
  j["first_reading"] = x.firstElapsed;
  j["last_reading"] = x.lastElapsed;
  j["over_range"] = x.overRange;
  // Null goes with an empty average_text.
  j["average"] = x.average ? nlohmann::ordered_json(*x.average) : nlohmann::ordered_json();
  j["average_text"] = x.averageText;
  j["average_left_out"] = x.averageLeftOut;
  return OneLine(j) + "\n";
}

}  // namespace qmdata

#include "data/export_file.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "config/item_reader.h"
#include "config/textforms.h"
#include "data/item_lines.h"
#include "data/reading_pictures.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {

constexpr int kMaxReadingCount = 65535;  // two bytes of the block count them
constexpr int kTwoByteOverRange = 1025;  // the instrument's over-range marker
constexpr double kMaxTotalTicks = 4294967295.0;  // the block's four-byte counter

// Blanks and tabs on both ends dropped.
std::string_view Trimmed(std::string_view t) {
  const size_t first = t.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return t.substr(first, t.find_last_not_of(" \t") - first + 1);
}

// Whether the text is a decimal number and nothing else: a sign, digits with
// at most one point, an exponent. A picture too narrow for its number writes
// "%" in front, which is still the number.
bool IsNumber(std::string_view t) {
  if (t.starts_with('%')) t.remove_prefix(1);
  size_t pos = 0;
  const auto digits = [&] {
    const size_t start = pos;
    while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') ++pos;
    return pos - start;
  };
  if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) ++pos;
  size_t mantissa = digits();
  if (pos < t.size() && t[pos] == '.') {
    ++pos;
    mantissa += digits();
  }
  if (mantissa == 0) return false;
  if (pos < t.size() && (t[pos] == 'E' || t[pos] == 'e' || t[pos] == 'D' || t[pos] == 'd')) {
    ++pos;
    if (pos < t.size() && (t[pos] == '+' || t[pos] == '-')) ++pos;
    if (digits() == 0) return false;
  }
  return pos == t.size();
}

// The item as a number, the item given as the text of the line's fault.
double NumberItem(ItemReader& reader, const char* what) {
  const std::string item = reader.ReadTextItem();
  const std::string_view number = Trimmed(item);
  if (!IsNumber(number)) throw RunTimeError(kBadDataFile, std::string(what) + " of \"" + item + "\", not a number");
  return TextToNumber(number.starts_with('%') ? number.substr(1) : number);
}

// A whole number within lowest..highest.
double WholeItem(ItemReader& reader, const char* what, double lowest, double highest) {
  const double value = NearestWhole(NumberItem(reader, what));
  if (!(value >= lowest && value <= highest)) {
    throw RunTimeError(kBadDataFile, std::string(what) + " of " + PlainForm(value) + ", not " + PlainForm(lowest) +
                                         " to " + PlainForm(highest));
  }
  return value;
}

std::string TextItem(ItemReader& reader) {
  std::string text = reader.ReadTextItem();
  // As in a data file: a double quote of an unquoted text is held as the
  // apostrophe a save would write.
  std::replace(text.begin(), text.end(), '"', '\'');
  return text;
}

// The places after the point of a value written in a picture.
int DecimalsOf(std::string_view written) {
  written = Trimmed(written);
  const size_t point = written.find('.');
  if (point == std::string_view::npos) return 0;
  size_t end = point + 1;
  while (end < written.size() && written[end] >= '0' && written[end] <= '9') ++end;
  return static_cast<int>(end - point - 1);
}

// The reading width whose units per count, full scale over the counts of
// full scale, the written (rounded) units per count are nearest to.
void SetReadingWidth(DataSet& d, double writtenUnitsPerCount) {
  const bool oneByte =
      std::fabs(d.fullScale / 200 - writtenUnitsPerCount) <= std::fabs(d.fullScale / 1000 - writtenUnitsPerCount);
  d.fullScaleCounts = oneByte ? 200 : 1000;
  d.maxCount = oneByte ? 255 : 1024;
  // The file keeps no over-range flag: above a two-byte maximum only the
  // marker can stand, and one-byte counts have none to tell apart.
  d.overRangeFlag = !oneByte;
  d.overRangeCount = oneByte ? 2000 : kTwoByteOverRange;
  d.unitsPerCount = d.fullScale / d.fullScaleCounts;
}

}  // namespace

std::string FormatExportFile(const DataSet& d) {
  std::string out;
  const auto line = [&out](const std::string& item) { out += item + "\r\n"; };
  const auto text = [&line](const std::string& t) { line(QuotedItem(t)); };
  const auto whole = [&line](double n) { line(PlainForm(n)); };
  const auto value = [&line, &d](double x) { line(PictureForm(d.readingFormat, x)); };

  text(d.transferDate);
  text(d.transferTime);
  text(d.idText1);
  text(d.idText2);
  text(d.idText3);
  text(d.currentTypeUnit);
  text(d.currentTypeName);
  text(d.modelDesignation);
  text(d.timeText3);
  text(d.timeText2);
  text(d.timeText1);
  value(d.levelValue);
  whole(d.intervalInUnit);
  text(d.intervalUnitLabel);
  whole(d.readingCount);
  whole(d.intervalTicks);
  whole(d.totalTicks);
  whole(d.ticksPerSecond);
  value(d.fullScale);
  line(PictureForm(d.shortReadingFormat, d.unitsPerCount));
  const size_t count = std::min(d.readings.size(), static_cast<size_t>(std::max(0, d.readingCount)));
  for (size_t i = 0; i < count; ++i) value(d.unitsPerCount * d.readings[i]);
  return out;
}

void ParseExportFile(std::string_view content, DataSet& into, std::string_view fileName) {
  ItemReader reader(content, CutItem::InputPastEnd);
  LineCounter lines(fileName);
  const std::string describingEnds = "its 20 describing lines";
  const auto text = [&] { return lines.read([&] { return TextItem(reader); }, describingEnds); };
  const auto number = [&](const char* what) {
    return lines.read([&] { return NumberItem(reader, what); }, describingEnds);
  };
  const auto whole = [&](const char* what, double lowest, double highest) {
    return lines.read([&] { return WholeItem(reader, what, lowest, highest); }, describingEnds);
  };
  const auto wholeInt = [&](const char* what, int lowest, int highest) {
    return static_cast<int>(whole(what, lowest, highest));
  };

  // Every value comes from the file; only the data set's name stays.
  DataSet d;
  d.dataSetName = into.dataSetName;
  d.transferDate = text();
  d.transferTime = text();
  d.idText1 = text();
  d.idText2 = text();
  d.idText3 = text();
  d.currentTypeUnit = text();
  d.currentTypeName = text();
  d.modelDesignation = text();
  d.timeText3 = text();
  d.timeText2 = text();
  d.timeText1 = text();
  d.levelValue = number("a level");
  d.intervalInUnit = wholeInt("an interval", -32768, 32767);
  d.intervalUnitLabel = text();
  d.readingCount = wholeInt("a reading count", 1, kMaxReadingCount);
  d.lastReadingIndex = d.readingCount - 1;
  // The decoder holds the interval in 16 bits and the ticks per second in a byte.
  d.intervalTicks = wholeInt("an interval of ticks", 0, 32767);
  d.intervalTicksText = ShortForm(d.intervalTicks);
  d.totalTicks = static_cast<float>(whole("a total of ticks", 0, kMaxTotalTicks));
  d.ticksPerSecond = wholeInt("ticks per second", 1, 255);
  d.intervalSeconds = ToInteger(static_cast<double>(d.intervalTicks) / d.ticksPerSecond);

  std::string fullScaleItem;
  lines.read(
      [&] {
        fullScaleItem = reader.ReadTextItem();
        d.fullScale = TextToNumber(Trimmed(fullScaleItem));
        if (!IsNumber(Trimmed(fullScaleItem)) || !(d.fullScale > 0))
          throw RunTimeError(kBadDataFile, "a full scale of \"" + fullScaleItem + "\", not a positive number");
        if (!ChooseReadingFormatWithDecimals(d, DecimalsOf(fullScaleItem)))
          throw RunTimeError(kBadDataFile, "a full scale of \"" + fullScaleItem + "\", in no reading picture");
      },
      describingEnds);
  SetReadingWidth(d, number("units per count"));

  std::vector<std::int16_t> readings(static_cast<size_t>(d.readingCount) + 1, 0);
  const std::string readingsEnd = "its " + std::to_string(d.readingCount) + " readings";
  for (int i = 0; i < d.readingCount; ++i) {
    readings[static_cast<size_t>(i)] = lines.read(
        [&] {
          const double count = NearestWhole(NumberItem(reader, "a value") / d.unitsPerCount);
          if (!(count >= -32768 && count <= 32767))
            throw RunTimeError(kOverflow, "a reading of " + PlainForm(count) + " counts, not -32768 to 32767");
          return static_cast<std::int16_t>(count);
        },
        readingsEnd);
  }
  d.readings = std::move(readings);
  into = std::move(d);
}

}  // namespace qm

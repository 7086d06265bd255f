#include "data/data_file.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "config/item_reader.h"
#include "config/textforms.h"
#include "data/config_block_decoding.h"
#include "data/item_lines.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {

constexpr const char* kLineEnd = "\r\n";

// The number of an item spelt as a plain whole number ("-7", "200"), which
// nearly every item of a data file is; nullopt for any other spelling.
std::optional<int> PlainWhole(std::string_view item) {
  const size_t digits = item.size() - (item.starts_with('-') ? 1 : 0);
  if (digits == 0 || digits > 6) return std::nullopt;
  int value = 0;
  const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
  if (error != std::errc() || end != item.data() + item.size()) return std::nullopt;
  return value;
}

// Numbers are read as text items and then as numbers, so a stray character
// after the digits is ignored rather than taken for the next item.
double WholeItem(ItemReader& reader) {
  const std::string item = reader.ReadTextItem();
  if (const auto plain = PlainWhole(item)) return *plain;  // the same number, without the general rule's work
  return NearestWhole(TextToNumber(item));
}

// A reading: a whole number that fits 16 bits (6 for one outside).
std::int16_t ReadingItem(ItemReader& reader) {
  const double value = WholeItem(reader);
  if (!(value >= -32768 && value <= 32767))
    throw RunTimeError(kOverflow, "a reading of " + PlainForm(value) + ", not -32768 to 32767");
  return static_cast<std::int16_t>(value);
}

// A whole number in plain form, which for numbers of a data file's size is
// just their decimal digits.
void AppendWhole(std::string& out, int n) {
  if (n <= -1000000 || n >= 1000000) {
    out += PlainForm(n) + kLineEnd;
    return;
  }
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  out.append(digits, end);
  out += kLineEnd;
}

int BlockValue(ItemReader& reader) {
  const double value = WholeItem(reader);
  // The block sizes the readings that follow: a value no instrument sends
  // means the file is not a data file.
  if (!(value >= 0 && value <= 255))
    throw RunTimeError(kBadDataFile, "a configuration block value of " + PlainForm(value) + ", not 0 to 255");
  return static_cast<int>(value);
}

}  // namespace

std::string FormatDataFile(const DataSet& d) {
  const size_t count = std::min(d.readings.size(), static_cast<size_t>(std::max(0, d.readingCount)));
  std::string out;
  out.reserve(8 * (kConfigBlockLength + count) + 256);
  for (const std::string* text : {&d.transferDate, &d.transferTime, &d.idText1, &d.idText2, &d.idText3})
    out += QuotedItem(*text) + kLineEnd;
  for (int value : d.configBlock) AppendWhole(out, value);
  // A file holds the readings as the instrument delivered them.
  for (size_t i = 0; i < count; ++i) AppendWhole(out, d.readings[i] - d.offsetCounts);
  return out;
}

void ParseDataFile(std::string_view content, DataSet& into, std::string_view fileName) {
  // Every item of a data file ends with its line end: a last reading cut
  // short is input past end.
  ItemReader reader(content, CutItem::InputPastEnd);
  LineCounter lines(fileName);
  std::string texts[5];
  for (std::string& text : texts) {
    text = lines.read([&] { return reader.ReadTextItem(); }, "its 5 texts");
    // A text without quotes may hold a double quote, which no text item can
    // be written with: it is held as the apostrophe that a save would write.
    std::replace(text.begin(), text.end(), '"', '\'');
  }
  std::array<int, kConfigBlockLength> block{};
  const std::string blockEnds = "its " + std::to_string(kConfigBlockLength) + " configuration block values";
  for (int& value : block) value = lines.read([&] { return BlockValue(reader); }, blockEnds);
  const int count = AnnouncedReadingCount(block);
  std::vector<std::int16_t> readings(static_cast<size_t>(count) + 1, 0);
  const std::string readingsEnd = "its " + std::to_string(count) + " readings";
  for (int i = 0; i < count; ++i) {
    readings[static_cast<size_t>(i)] = lines.read([&] { return ReadingItem(reader); }, readingsEnd);
  }

  into.transferDate = std::move(texts[0]);
  into.transferTime = std::move(texts[1]);
  into.idText1 = std::move(texts[2]);
  into.idText2 = std::move(texts[3]);
  into.idText3 = std::move(texts[4]);
  into.configBlock = block;
  into.readingCount = count;
  into.lastReadingIndex = count - 1;
  into.readings = std::move(readings);
}

}  // namespace qm

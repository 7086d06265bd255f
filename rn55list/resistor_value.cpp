#include "resistor_value.h"

#include <array>

#include "list_error.h"

namespace rn55 {
namespace {

constexpr CentiOhms kOhm = kCentiOhmsPerOhm;
constexpr CentiOhms kKilo = 1000 * kOhm;
constexpr CentiOhms kMega = 1000 * kKilo;
constexpr std::size_t kFieldWidth = 5;
// More figures than this cannot be a resistor value the list shows; the limit
// keeps the digits inside 64 bits.
constexpr std::size_t kMostDigits = 18;

// How values below `below` are shown: in `unit`, with at least
// `fewestDecimals` decimals (trailing zeros are kept so that the figures read
// as in the 1 % series), then the multiplier letter.
struct Range {
  CentiOhms below;
  CentiOhms unit;
  int fewestDecimals;
  const char* multiplier;
};

constexpr std::array<Range, 7> kRanges{{
    {10 * kOhm, kOhm, 2, ""},       // 4.99
    {100 * kOhm, kOhm, 1, ""},      // 10.2, 12.34
    {100 * kKilo, kOhm, 0, ""},     // 499, 4990, 99999, 100.5
    {kMega, kKilo, 0, "k"},         // 100k, 976k
    {10 * kMega, kMega, 2, "M"},    // 1.00M
    {100 * kMega, kMega, 1, "M"},   // 10.0M
    {1000 * kMega, kMega, 0, "M"},  // 100M, 999M
}};

CentiOhms PowerOfTen(int exponent) {
  CentiOhms power = 1;
  while (exponent-- > 0) power *= 10;
  return power;
}

// The value in `unit` with exactly `decimals` decimals, or nothing when that
// would drop a part of it.
std::optional<std::string> ShownWith(CentiOhms value, const Range& range, int decimals) {
  const CentiOhms step = range.unit / PowerOfTen(decimals);
  if (value % step != 0) return std::nullopt;
  std::string text = std::to_string(value / range.unit);
  if (decimals > 0) {
    const std::string fraction = std::to_string((value % range.unit) / step);
    text += '.' + std::string(decimals - fraction.size(), '0') + fraction;
  }
  return text + range.multiplier;
}

bool AllDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> FiveDigitForm(CentiOhms value) {
  if (value == 0) return std::nullopt;
  for (const Range& range : kRanges) {
    if (value >= range.below) continue;
    for (int decimals = range.fewestDecimals; decimals <= 2; ++decimals) {
      if (auto text = ShownWith(value, range, decimals)) {
        if (text->size() <= kFieldWidth) return text;
        return std::nullopt;
      }
    }
    return std::nullopt;
  }
  return std::nullopt;
}

CentiOhms ReadValue(std::string_view text) {
  int multiplierExponent = 0;
  if (!text.empty() && (text.back() == 'k' || text.back() == 'K')) multiplierExponent = 3;
  if (!text.empty() && text.back() == 'M') multiplierExponent = 6;
  if (multiplierExponent > 0) text.remove_suffix(1);

  const std::size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (whole.empty() || (point != std::string_view::npos && fraction.empty()) || !AllDigits(whole) ||
      !AllDigits(fraction) || whole.size() + fraction.size() > kMostDigits) {
    throw ItemError("is not a value in ohms (values are written like 10.2, 4990, 4.99k or 1.00M)");
  }

  CentiOhms figures = 0;
  for (const char c : whole) figures = figures * 10 + (c - '0');
  for (const char c : fraction) figures = figures * 10 + (c - '0');

  const std::string tooLarge = "is larger than 999M, the largest value the list shows";
  const int exponent = 2 + multiplierExponent - static_cast<int>(fraction.size());
  CentiOhms value = 0;
  if (exponent >= 0) {
    const CentiOhms scale = PowerOfTen(exponent);
    if (figures > kLargestValue / scale) throw ItemError(tooLarge);
    value = figures * scale;
  } else {
    const CentiOhms scale = PowerOfTen(-exponent);
    if (figures % scale != 0) throw ItemError("is finer than 0.01 ohm");
    value = figures / scale;
  }
  if (value == 0) throw ItemError("is 0 ohms");
  if (value > kLargestValue) throw ItemError(tooLarge);
  if (!FiveDigitForm(value)) {
    throw ItemError(
        "has more figures than the list's five positions show (they hold values like "
        "12.34, 100.5, 99999, 976k or 1.00M)");
  }
  return value;
}

}  // namespace rn55

// TextToNumber: the number at the start of a text.
#include <algorithm>
#include <cfloat>
#include <charconv>
#include <string>

#include "config/textforms.h"

namespace qm {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// "&H1F" / "&O17": the digits of that radix up to the first one that does not fit.
double RadixNumber(std::string_view digits, int radix) {
  double value = 0;
  for (char c : digits) {
    const int v = DigitValue(c);
    if (v >= radix) break;
    value = std::min(value * radix + v, DBL_MAX);
  }
  return value;
}

}  // namespace

double TextToNumber(std::string_view t) {
  const size_t start = t.find_first_not_of(" \t\n");
  if (start == std::string_view::npos) return 0;
  t.remove_prefix(start);
  if (t.size() >= 2 && t[0] == '&') {
    if (t[1] == 'H' || t[1] == 'h') return RadixNumber(t.substr(2), 16);
    if (t[1] == 'O' || t[1] == 'o') return RadixNumber(t.substr(2), 8);
  }

  size_t pos = 0;
  const auto more = [&] { return pos < t.size(); };
  bool negative = false;
  if (more() && (t[pos] == '+' || t[pos] == '-')) negative = t[pos++] == '-';
  std::string mantissa;
  long long fractionDigits = 0;
  for (; more() && IsDigit(t[pos]); ++pos) mantissa += t[pos];
  if (more() && t[pos] == '.') {
    for (++pos; more() && IsDigit(t[pos]); ++pos, ++fractionDigits) mantissa += t[pos];
  }
  long long exponent = 0;
  if (!mantissa.empty() && more() && (t[pos] == 'E' || t[pos] == 'e' || t[pos] == 'D' || t[pos] == 'd')) {
    ++pos;
    bool negativeExponent = false;
    if (more() && (t[pos] == '+' || t[pos] == '-')) negativeExponent = t[pos++] == '-';
    for (; more() && IsDigit(t[pos]); ++pos) exponent = std::min(exponent * 10 + (t[pos] - '0'), 1000000LL);
    if (negativeExponent) exponent = -exponent;
  }

  const size_t first = mantissa.find_first_not_of('0');
  if (first == std::string::npos) return 0;  // no digits, or only zeros
  mantissa.erase(0, first);
  // Decimal exponent of the first significant digit decides overflow and
  // underflow before the conversion is asked to deal with it.
  const long long scale = exponent - fractionDigits;
  const long long leading = static_cast<long long>(mantissa.size()) - 1 + scale;
  const double sign = negative ? -1 : 1;
  if (leading > DBL_MAX_10_EXP) return sign * DBL_MAX;
  if (leading < DBL_MIN_10_EXP - 20) return 0;
  const std::string text = mantissa + "e" + std::to_string(scale);
  double value = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
  if (r.ec == std::errc::result_out_of_range) return leading > 0 ? sign * DBL_MAX : 0;
  return sign * value;
}

}  // namespace qm

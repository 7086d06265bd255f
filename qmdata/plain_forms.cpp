/*
 * Turns numbers into plain decimal text and control bytes in names into visible escapes, with two
 * functions that share no state.
 */
#include "qmdata/plain_forms.h"

#include <cmath>
#include <cstdio>

#include "config/decimal_digits.h"

namespace qmdata {

std::string PlainDecimal(double x) {
  if (std::isnan(x)) return "nan";
  const qm::DecimalDigits d = qm::SignificantDigits(x);
  std::string text = d.negative ? "-" : "";
  if (!d.finite) return text + "inf";
  const std::string& g = d.digits;
  // Exponent -5 with the digit 1 puts four zeros after the point: 0.00001.
  if (d.exponent < 0) return text + "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + g;
  const std::size_t whole = static_cast<std::size_t>(d.exponent) + 1;
  // Digits 25 with exponent 3 are padded to 2500; with exponent 0 they split into 2.5.
  if (g.size() <= whole) return text + g + std::string(whole - g.size(), '0');
  return text + g.substr(0, whole) + "." + g.substr(whole);
}

std::string EscapedControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Unsigned, so that UTF-8 bytes from 0x80 up are not negative, and so escaped, where char is
    // signed.
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u != 0x7F) {
      out.push_back(c);
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default: {
        char code[8];
        std::snprintf(code, sizeof code, "\\u%04x", u);
        out += code;
      }
    }
  }
  return out;
}

}  // namespace qmdata

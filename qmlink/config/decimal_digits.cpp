#include "config/decimal_digits.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace qm {

DecimalDigits SignificantDigits(double x) {
  DecimalDigits d;
  d.negative = std::signbit(x) && x != 0;  // minus zero prints as zero
  if (!std::isfinite(x)) {
    d.finite = false;
    return d;
  }
  if (x == 0) return d;
  // to_chars rounds the exact value correctly, an exact half to the even digit.
  char buf[40];
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(x), std::chars_format::scientific, 15);
  std::string_view text(buf, static_cast<size_t>(r.ptr - buf));  // d.ddddddddddddddde±xx
  size_t e = text.find('e');
  d.digits = std::string(1, text[0]) + std::string(text.substr(2, e - 2));
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  std::from_chars(text.data() + e + 1 + (text[e + 1] == '+'), text.data() + text.size(), d.exponent);
  return d;
}

}  // namespace qm

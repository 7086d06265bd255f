// PictureForm: a number laid out in a fixed-width number picture.
#include <algorithm>

#include "config/decimal_digits.h"
#include "config/textforms.h"

namespace qm {
namespace {

// Adds one to the last digit of `digits`, carrying through nines; a carry out
// of the first digit puts a new digit 1 in front.
void AddOneAtEnd(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

// The number as given, after a "%" that marks it as too wide for the picture.
std::string Overflow(double x) { return "%" + PlainForm(x) + " "; }

}  // namespace

std::string PictureForm(std::string_view picture, double x) {
  const size_t point = picture.find('.');
  const std::string_view before = picture.substr(0, point);
  const std::string_view after = point == std::string_view::npos ? "" : picture.substr(point + 1);
  const size_t wholePositions = static_cast<size_t>(std::count(before.begin(), before.end(), '#'));
  const size_t fractionPositions = static_cast<size_t>(std::count(after.begin(), after.end(), '#'));

  const DecimalDigits d = SignificantDigits(x);
  if (!d.finite) return Overflow(x);

  // The number written out in full: whole digits (none below 1, "0" for zero)
  // and fraction digits.
  std::string whole, fraction;
  if (d.digits == "0") {
    whole = "0";
  } else if (d.exponent >= 0) {
    const size_t wholeCount = static_cast<size_t>(d.exponent) + 1;
    whole = d.digits.substr(0, wholeCount);
    whole.append(wholeCount - whole.size(), '0');
    if (d.digits.size() > wholeCount) fraction = d.digits.substr(wholeCount);
  } else {
    fraction = std::string(static_cast<size_t>(-d.exponent - 1), '0') + d.digits;
  }

  if (fraction.size() > fractionPositions) {
    const bool roundUp = fraction[fractionPositions] >= '5';
    fraction.resize(fractionPositions);
    if (roundUp) {
      std::string all = whole + fraction;
      AddOneAtEnd(all);
      whole = all.substr(0, all.size() - fractionPositions);
      fraction = all.substr(all.size() - fractionPositions);
    }
  } else {
    fraction.append(fractionPositions - fraction.size(), '0');
  }
  if (whole.size() > wholePositions) return Overflow(x);

  std::string text = fractionPositions > 0 ? "." + fraction : "";
  text.insert(0, whole.empty() ? (wholePositions >= 1 ? "0" : "") : whole);
  if (d.negative) {
    text.insert(0, "-");
  } else if (!picture.empty() && picture[0] == '+') {
    text.insert(0, "+");
  }
  if (text.size() > picture.size()) return Overflow(x);
  return std::string(picture.size() - text.size(), ' ') + text;
}

}  // namespace qm

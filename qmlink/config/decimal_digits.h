#pragma once
// The significant digits of a number, as every number-to-text form uses them:
// at most 16 significant digits, the 16th rounded half to even from the exact
// binary value, trailing zeros dropped.
#include <string>

namespace qm {

struct DecimalDigits {
  bool negative = false;
  bool finite = true;
  std::string digits = "0";  // 1 to 16 digits, no trailing zeros ("0" for zero)
  int exponent = 0;          // decimal exponent of the first digit (0 for zero)
};

DecimalDigits SignificantDigits(double x);

}  // namespace qm

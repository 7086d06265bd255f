#pragma once
// Whole counts from a typed value: a value meant as an exact multiple of the
// units per count, or with exactly the decimals shown, may be held a hair
// low (0.3 / 0.1 is below 3 in binary); the cut forgives that much.
#include <algorithm>
#include <cmath>

namespace qm {

inline double CutDown(double x) {
  constexpr double kTolerance = 1e-9;
  return std::floor(x + kTolerance * std::max(1.0, std::fabs(x)));
}

}  // namespace qm

#pragma once
// The numbered operator texts, filled from a language file.
#include <array>
#include <string>

namespace qm {

constexpr int kMessageCapacity = 301;  // numbers 0 to 300

struct MessageTable {
  std::array<std::string, kMessageCapacity> entries{};
  // Message n; an out-of-range number gives the empty text.
  const std::string& operator()(int n) const {
    static const std::string empty;
    return (n >= 0 && n < kMessageCapacity) ? entries[static_cast<size_t>(n)] : empty;
  }
};

}  // namespace qm

#pragma once
// The progress line of a long transfer: readings received of those announced,
// the share in per cent, a bar of block characters and the time left. Figures
// and code page 437 blocks only, so it reads alike in every language.
#include <chrono>
#include <string>

namespace qm {

// Columns of the bar.
inline constexpr int kProgressBarColumns = 40;

// The line after `count` of `total` readings, `elapsed` after the first was
// awaited: "  1234 / 65535    1%  <bar>  0:08:42". The count is as wide as
// the total and the share three digits, so the line keeps its length while it
// moves. The time left (h:mm:ss, rounded up) follows the rate seen so far;
// "-:--:--" while there is none (no reading yet, or no time passed).
std::string ProgressLineText(int count, int total, std::chrono::milliseconds elapsed);

}  // namespace qm

/*
 * Builds one line of progress text from a count, a total and the time elapsed, keeping no state
 * between calls. The count is first limited to the range 0 to total, so the figures, the bar and
 * the time left agree and neither part of the bar gets a negative length.
 */
#include "config/progress_line.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace qm {
namespace {

// Single bytes of code page 437, not UTF-8.
constexpr char kDoneBlock = '\xDB';  // full block
constexpr char kRestBlock = '\xB0';  // light shade

std::string TimeLeftText(std::int64_t count, std::int64_t total, std::chrono::milliseconds elapsed) {
  if (count <= 0 || elapsed.count() <= 0) return "-:--:--";
  // Rounded up, so the line shows 0:00:00 only when all readings are in.
  const std::int64_t leftMs = (total - count) * elapsed.count();
  // 30 of 100 readings in 10000 ms: 700000 / 30000 is 23.3, rounded up to 24, shown as 0:00:24.
  const std::int64_t seconds = (leftMs + count * 1000 - 1) / (count * 1000);
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace

std::string ProgressLineText(int count, int total, std::chrono::milliseconds elapsed) {
  const std::int64_t all = std::max(total, 0);
  const std::int64_t done = std::clamp<std::int64_t>(count, 0, all);
  // Nothing announced counts as complete.
  const std::int64_t percent = all == 0 ? 100 : done * 100 / all;
  const std::int64_t filled = all == 0 ? kProgressBarColumns : done * kProgressBarColumns / all;

  // The digits of the total set the width of the count, so the line keeps its layout as the count
  // grows.
  const int width = std::snprintf(nullptr, 0, "%lld", static_cast<long long>(all));
  char figures[48];
  std::snprintf(figures, sizeof figures, "%*lld / %lld  %3lld%%  ", width, static_cast<long long>(done),
                static_cast<long long>(all), static_cast<long long>(percent));
  std::string line = figures;
  line.append(static_cast<size_t>(filled), kDoneBlock);
  line.append(static_cast<size_t>(kProgressBarColumns - filled), kRestBlock);
  line += "  ";
  line += TimeLeftText(done, all, elapsed);
  return line;
}

}  // namespace qm

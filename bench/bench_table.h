#pragma once
// The figures of a benchmark's table: the median of the rounds with their
// range, and a row that says whether a goal is met.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace bench {

struct Spread {
  double median = 0, low = 0, high = 0;
};

inline Spread SpreadOf(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return {n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2, v.front(), v.back()};
}

// One figure of every round.
template <class Round>
Spread SpreadOf(const std::vector<Round>& rounds, const std::function<double(const Round&)>& figure) {
  std::vector<double> v;
  for (const Round& r : rounds) v.push_back(figure(r));
  return SpreadOf(std::move(v));
}

// "  name   median  [low - high]  <= goal met"; no goal text when goal is 0.
inline void Row(const char* figure, const Spread& s, const char* format, double goal = 0, int nameWidth = 40) {
  char value[32], low[32], high[32], goalText[32] = "";
  std::snprintf(value, sizeof value, format, s.median);
  std::snprintf(low, sizeof low, format, s.low);
  std::snprintf(high, sizeof high, format, s.high);
  if (goal > 0) std::snprintf(goalText, sizeof goalText, "<= %.2f %s", goal, s.median <= goal ? "met" : "MISSED");
  std::printf("  %-*s %9s  [%s - %s]  %s\n", nameWidth, figure, value, low, high, goalText);
}

// "median  (low - high)" of the rounds, each times `scale`.
inline std::string Figure(const std::vector<double>& v, double scale) {
  const Spread s = SpreadOf(v);
  char text[96];
  std::snprintf(text, sizeof text, "%9.3f  (%.3f - %.3f)", s.median * scale, s.low * scale, s.high * scale);
  return text;
}

}  // namespace bench

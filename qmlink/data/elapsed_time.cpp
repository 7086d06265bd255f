/*
 * Turns typed digits into numbers and weighs them by the interval's size into a reading index;
 * periods are tested by rounding.
 */
#include "data/elapsed_time.h"

#include "config/textforms.h"
#include "platform/runtime_error.h"

namespace qm {

double ParseTimePart(std::string_view text, std::size_t& position, bool& formatError) {
  double value = 0;
  while (position < text.size()) {
    const char c = text[position++];
    if (c == ':' || c == '.' || c == '-') break;
    if (c < '0' || c > '9') {
      formatError = true;
      return 0;
    }
    value = 10 * value + (c - '0');
  }
  return value;
}

double TimeToIndex(const DataSet& d, double part1, double part2, double part3) {
  const int interval = d.intervalSeconds;
  if (interval == 0) throw RunTimeError(kDivisionByZero);
  if (interval < 60) return (3600 * part1 + 60 * part2 + part3) / interval;
  // Parts now mean days, hours, minutes: at 120 s, 0, 1 and 30 give 5400 / 120 = 45.
  if (interval < 3600) return (86400 * part1 + 3600 * part2 + 60 * part3) / interval;
  // From an hour up, part3 is ignored.
  return (86400 * part1 + 3600 * part2) / interval;
}

bool IsWholeIntervalPeriod(const DataSet& d, double period) {
  // The left side is whole, so a period of 2.5 fails.
  return NearestWhole(WholePart(d.intervalInUnit * period) / d.intervalInUnit) == period;
}

}  // namespace qm

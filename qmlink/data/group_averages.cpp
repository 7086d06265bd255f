#include "data/group_averages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace qm {

int GroupSize(double period) {
  // The nearest whole number, a half to the even neighbour; a group takes at least one reading.
  const double n = std::nearbyint(period);
  return n < 1 ? 1 : n > 65535 ? 65535 : static_cast<int>(n);
}

int SpanLastIndex(double windowEnd, int lastReadingIndex) {
  const double last = std::min(windowEnd - 1, static_cast<double>(lastReadingIndex));
  return static_cast<int>(std::max(std::floor(last), -1.0));
}

ReadingGroups::ReadingGroups(const std::vector<std::int16_t>& readings, int first, int last,
                             int groupSize, int overRangeCount, int offsetCounts, bool sumWithoutOffset)
    : readings_(readings.data()),
      count_(static_cast<int>(readings.size())),
      i_(first),
      last_(last),
      size_(groupSize < 1 ? 1 : groupSize),
      rule_(overRangeCount, offsetCounts),
      sumOffset_(sumWithoutOffset ? offsetCounts : 0) {}

GroupSum ReadingGroups::next() {
  GroupSum g;
  next(&g, 1);
  return g;
}

int ReadingGroups::next(GroupSum* out, int n) {
  // The state in locals: the compiler need not keep it in memory reading by reading.
  const std::int16_t* const readings = readings_;
  const int count = count_, last = last_, size = size_;
  const int sumOffset = sumOffset_;
  int i = i_;
  OverRangeRule rule = rule_;
  int made = 0;
  // The first group is made even when the span is done (it takes one reading).
  for (; made < n && (made == 0 || i <= last); ++made) {
    const int stop = std::max(i + 1, std::min(i + size, last + 1));
    // Indices outside the readings are passed over without a reading.
    const int to = std::min(stop, count);
    std::int64_t sum = 0;
    int usable = 0;
    for (int k = std::max(i, 0); k < to; ++k) {
      const int reading = readings[k];
      if (rule.keeps(reading)) {
        sum += reading - sumOffset;
        ++usable;
      }
    }
    out[made] = {sum, usable};
    i = stop;
  }
  i_ = i;
  rule_ = rule;
  return made;
}

}  // namespace qm

#include "data/group_averages.h"

#include <algorithm>
#include <cmath>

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
    : readings_(readings),
      i_(first),
      last_(last),
      size_(groupSize < 1 ? 1 : groupSize),
      overRangeCount_(overRangeCount),
      offsetCounts_(offsetCounts),
      sumOffset_(sumWithoutOffset ? offsetCounts : 0) {}

GroupSum ReadingGroups::next() {
  GroupSum g;
  const int end = static_cast<int>(readings_.size());
  for (int k = 0; k < size_; ++k) {
    if (i_ >= 0 && i_ < end) {
      const int reading = readings_[static_cast<std::size_t>(i_)];
      if (reading - offsetCounts_ == overRangeCount_) {
        skip_ = true;
      } else if (!skip_) {
        g.sum += reading - sumOffset_;
        ++g.count;
      } else {
        skip_ = false;
      }
    }
    ++i_;
    if (i_ > last_) break;
  }
  return g;
}

}  // namespace qm

#pragma once
// The groups of readings behind the table's cells and the chart's rows:
// consecutive groups of a fixed size over a span, each with the sum and the
// count of its usable readings, under the over-range rule.
#include <cstdint>
#include <vector>

#include "data/over_range_rule.h"

namespace qm {

struct GroupSum {
  std::int64_t sum = 0;  // counts of the usable readings
  int count = 0;         // usable readings in the group
};

// Readings per group for a period: its nearest whole number, at least 1.
int GroupSize(double period);
// The last index of a span that ends before windowEnd: windowEnd - 1, but not
// beyond lastReadingIndex, as a whole index (a fractional end is cut down).
int SpanLastIndex(double windowEnd, int lastReadingIndex);

class ReadingGroups {
 public:
  // Groups from `first` to `last`. A reading is over range when, with
  // offsetCounts taken off, it equals overRangeCount; sums hold the readings
  // as held, or less offsetCounts when `sumWithoutOffset`.
  ReadingGroups(const std::vector<std::int16_t>& readings, int first, int last, int groupSize,
                int overRangeCount, int offsetCounts, bool sumWithoutOffset);

  // The next group: it takes at least one reading, then stops after
  // groupSize readings or past `last`.
  GroupSum next();
  // The next groups into `out`: the first as next() makes it, then more
  // while the span is not done, up to n in all; how many. One call for a
  // table row, so that a row of one reading a cell does not pay a call for
  // each reading.
  int next(GroupSum* out, int n);
  // The index of the next group's first reading.
  int index() const { return i_; }
  // The span is done: the next index lies past `last`.
  bool done() const { return i_ > last_; }

 private:
  const std::int16_t* readings_;
  int count_;  // readings held
  int i_, last_, size_;
  OverRangeRule rule_;  // carried from group to group
  int sumOffset_;
};

}  // namespace qm

#pragma once
// The over-range rule of every analysis, the table and the chart: a reading
// that, less the offset, equals overRangeCount is left out, and so is the one
// reading after it (also when that one opens the next group or window).
//
// Inline and without a call, so that the loops over 65535 readings keep the
// rule's one flag in a register.
namespace qm {

class OverRangeRule {
 public:
  OverRangeRule(int overRangeCount, int offsetCounts) : overRange_(overRangeCount + offsetCounts) {}

  // The readings one after the other, as held (offset included): false for
  // one left out.
  bool keeps(int reading) {
    if (reading != overRange_ && !after_) [[likely]]
      return true;
    // Left out: an over-range reading marks the next one; the one after it only clears the mark.
    after_ = reading == overRange_;
    return false;
  }

 private:
  int overRange_;  // as held in memory, offset included
  bool after_ = false;  // the reading before was over range
};

}  // namespace qm

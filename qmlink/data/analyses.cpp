#include "data/analyses.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "config/textforms.h"
#include "data/cut_down.h"
#include "data/over_range_rule.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

int Reading(const DataSet& d, int i) { return d.readings[static_cast<std::size_t>(i)]; }

// The last index that holds a reading.
int LastHeld(const DataSet& d) {
  return std::min(d.lastReadingIndex, static_cast<int>(d.readings.size()) - 1);
}

}  // namespace

double AverageValue(double sum, int count, double unitsPerCount) { return unitsPerCount * (sum / count); }

int WholePercent(double part, double whole) {
  if (!(whole > 0)) return 0;
  // Multiplied first: 29 / 100 x 100 would come out a hair below 29.
  return static_cast<int>(WholePart(100 * part / whole));
}

OverRangeSum SumOverRange(const DataSet& d, int first, int last) {
  OverRangeSum s;
  OverRangeRule rule(d.overRangeCount, d.offsetCounts);
  last = std::min(last, LastHeld(d));
  for (int i = std::max(first, 0); i <= last; ++i) {
    const int reading = Reading(d, i);
    if (rule.keeps(reading)) {
      s.sum += reading;
      ++s.kept;
    } else {
      ++s.skippedCount;
    }
  }
  return s;
}

AverageResult WholeDataSetAverageOf(const DataSet& d) {
  const OverRangeSum s = SumOverRange(d, 0, d.lastReadingIndex);
  AverageResult r;
  r.skippedCount = s.skippedCount;
  // Nothing left to average: no figure at all rather than a division by zero.
  r.resultValue = s.kept > 0 ? d.unitsPerCount * static_cast<float>(s.sum / s.kept) : kNaN;
  r.skippedPercent = WholePercent(s.skippedCount, d.readingCount);
  return r;
}

TimeWeightedResult TimeWeightedAverageOf(const DataSet& d, double windowStart, double windowEnd, double period) {
  TimeWeightedResult r;
  r.endInside = !(windowEnd - 1 > d.lastReadingIndex);
  r.spanEnd = r.endInside ? windowEnd - 1 : d.lastReadingIndex;
  const OverRangeSum s = SumOverRange(d, static_cast<int>(NearestWhole(windowStart)),
                                      static_cast<int>(NearestWhole(r.spanEnd)));
  r.skippedCount = s.skippedCount;
  r.resultValue = period > 0 ? s.sum / period * d.unitsPerCount : kNaN;
  r.skippedPercent = WholePercent(s.skippedCount, r.spanEnd - windowStart + 1);
  return r;
}

WindowExtremes MovingWindowExtremesOf(const DataSet& d, int windowLength, int first, int last,
                                      const std::function<bool()>& stopRequested) {
  WindowExtremes w;
  const int length = windowLength;
  first = std::max(first, 0);
  last = std::min(last, LastHeld(d));
  const std::int16_t* readings = d.readings.data();

  // The working values stay in locals, out of the result, while the windows
  // slide. validRun counts the readings in a row that the over-range rule
  // keeps; a window is valid when all its readings are kept. Every index of
  // the span is entered once, in order, so the rule sees the readings as
  // they follow each other.
  OverRangeRule rule(d.overRangeCount, d.offsetCounts);
  int validRun = 0;
  int skipped = 0;
  double sum = 0;  // every reading of the window, over-range ones included
  // Nothing found while minSum > maxSum.
  double minSum = std::numeric_limits<double>::infinity(), maxSum = -minSum;
  int maxEnd = 0, minEnd = 0, maxTies = 0, minTies = 0;
  auto enter = [&](int index) {
    if (rule.keeps(readings[index])) [[likely]] {
      ++validRun;
      return;
    }
    validRun = 0;
    ++skipped;
  };
  // A valid window ending just before index `end`; most windows are no
  // extreme, which the caller's test of both bounds finds first.
  auto found = [&](int end) {
    if (minSum > maxSum) {
      // The first valid window is both extremes so far.
      maxSum = minSum = sum;
      maxEnd = minEnd = end;
    } else if (sum == minSum) {
      ++minTies;
    } else if (sum < minSum) {
      minSum = sum, minEnd = end, minTies = 0;
    } else if (sum == maxSum) {
      ++maxTies;
    } else if (sum > maxSum) {
      maxSum = sum, maxEnd = end, maxTies = 0;
    }
  };

  if (length >= 1 && first <= last) {
    // The first window, cut short by the end of the span.
    int i = first;
    for (; i < first + length && i <= last; ++i) {
      enter(i);
      sum += readings[i];
    }
    if (validRun >= length) found(i);
    // Then one reading in and one out per step, in blocks with a look at
    // stopRequested between them (a call inside the steps would keep the
    // working values out of registers).
    const int lastStep = last - length;
    for (int j = first; j <= lastStep;) {
      // Unrolled: the step is short, and its loop control would be a good part of it.
#pragma GCC unroll 4
      for (const int blockEnd = std::min(lastStep, j + kStopLookSteps - 1); j <= blockEnd; ++j) {
        enter(j + length);
        sum += readings[j + length] - readings[j];  // whole counts: exact
        if (sum > minSum && sum < maxSum) [[likely]]
          continue;
        if (validRun >= length) found(j + length + 1);
      }
      if (j <= lastStep && stopRequested && stopRequested()) {
        w.stopped = true;
        break;
      }
    }
  }

  w.anyValid = minSum <= maxSum;
  w.skippedCount = skipped;
  w.maxEnd = maxEnd, w.minEnd = minEnd;
  w.maxTies = maxTies, w.minTies = minTies;
  if (w.anyValid) {
    w.maxSum = maxSum, w.minSum = minSum;
    w.maxAverage = AverageValue(maxSum, length, d.unitsPerCount);
    w.minAverage = AverageValue(minSum, length, d.unitsPerCount);
  } else {
    w.maxSum = w.minSum = w.maxAverage = w.minAverage = kNaN;
  }
  return w;
}

ChartScaleCounts ChartScaleOf(const DataSet& d, int chartScale, double low, double high) {
  if (d.unitsPerCount == 0) throw RunTimeError(kDivisionByZero);
  ChartScaleCounts c;
  double lowCounts = CutDown(low / d.unitsPerCount) - d.offsetCounts;
  if (lowCounts < 0 || lowCounts > d.maxCount) lowCounts = 0;
  const double h = CutDown(high / d.unitsPerCount) - d.offsetCounts;
  c.chartLowCounts = static_cast<int>(lowCounts);
  c.chartHighCounts = static_cast<int>(std::min<double>(std::max(h, chartScale + lowCounts), d.fullScaleCounts));
  // Below every reading when the typed end is: the mark range is then empty.
  c.markHighCounts = static_cast<int>(std::max(std::min<double>(h, d.maxCount), -65536.0));
  c.customChartScale = !(c.chartLowCounts == 0 && c.chartHighCounts == d.fullScaleCounts);
  c.markLowCounts = c.chartLowCounts + d.offsetCounts;
  c.markHighCounts += d.offsetCounts;
  return c;
}

}  // namespace qm

#pragma once
// The arithmetic of the analyses, as pure functions over the data set: no
// screen, no channel, no program context. The screens ask for the range,
// call these and hand the results to the reports.
//
// Readings are left out by the over-range rule (data/over_range_rule.h).
// Sums are of the readings as held (offset included), in doubles holding
// whole counts.
#include <functional>

#include "records/dataset.h"

namespace qm {

// The average of `count` readings whose counts add up to `sum`, in display
// units. The table's values and the moving window's extremes both come from
// here, so a table value equals an extreme exactly when its group is that window.
double AverageValue(double sum, int count, double unitsPerCount);

// The whole part of part / whole x 100, without the rounding of a quotient
// taking a count off (29 of 100 is 29); 0 for an empty whole.
int WholePercent(double part, double whole);

struct OverRangeSum {
  double sum = 0;        // counts of the readings kept
  int kept = 0;
  int skippedCount = 0;  // readings left out
};
// The readings first to last (both included; an empty span gives nothing),
// under the over-range rule with the flag cleared at `first`.
OverRangeSum SumOverRange(const DataSet& d, int first, int last);

struct AverageResult {
  double resultValue = 0;  // display units; NaN when every reading was left out
  int skippedCount = 0;
  int skippedPercent = 0;
};
// Every reading of the data set; the quotient is taken in single precision.
AverageResult WholeDataSetAverageOf(const DataSet& d);

struct TimeWeightedResult : AverageResult {
  double spanEnd = 0;     // the span's last index: windowEnd - 1, or the last reading
  bool endInside = true;  // false when the span was cut at the last reading
};
// The readings from windowStart to one before windowEnd (each to its nearest
// whole index), each standing for one interval, spread over `period` readings.
TimeWeightedResult TimeWeightedAverageOf(const DataSet& d, double windowStart, double windowEnd, double period);

struct WindowExtremes {
  bool anyValid = false;  // some window held no reading left out by the over-range rule
  bool stopped = false;   // stopRequested said so: the rest is incomplete
  double maxSum = 0, minSum = 0;  // counts; NaN without a valid window
  int maxEnd = 0, minEnd = 0;     // index just after the extreme window; 0 without one
  int maxTies = 0, minTies = 0;   // later windows with the very same sum
  int skippedCount = 0;           // readings of the span left out by the over-range rule
  double maxAverage = 0, minAverage = 0;  // AverageValue of the sums; NaN without a valid window
};
// Every window of windowLength consecutive readings from first to last (both
// included): the highest and lowest sum among the windows without a reading
// left out. A sum that sets or ties the minimum is not compared with the
// maximum. stopRequested is asked every kStopLookSteps windows.
constexpr int kStopLookSteps = 256;
WindowExtremes MovingWindowExtremesOf(const DataSet& d, int windowLength, int first, int last,
                                      const std::function<bool()>& stopRequested = {});

struct ChartScaleCounts {
  int chartLowCounts = 0, chartHighCounts = 0;  // without the offset
  int markLowCounts = 0, markHighCounts = 0;    // with the offset
  bool customChartScale = false;
};
// The chart scale from a typed low and high end in display units, for a chart
// of chartScale positions. Error 11 without units per count.
ChartScaleCounts ChartScaleOf(const DataSet& d, int chartScale, double low, double high);

}  // namespace qm

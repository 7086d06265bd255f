#pragma once
// The values of the range dialogue and the results the analyses hand to the
// reports, each group in one record of the program context.
#include <string>

namespace qm {

// The span and period typed in the range dialogue; the reports read them
// right after it.
struct RangeSelection {
  double windowStart = 0;  // reading index of the first reading (may be fractional)
  double windowEnd = 0;    // one past the last reading (may lie beyond the data)
  double period = 0;       // readings per value, row or reference period
  std::string periodText;  // the period as a 9-character duration text
  bool timeFormatError = false;
  bool overallAverageDone = false;  // the table's period answer ran the whole-data-set average
};

// What the last analysis found, in the terms the reports print.
struct AnalysisResults {
  double resultValue = 0;  // display units
  int skippedCount = 0;    // readings left out by the over-range rule
  std::string skippedPercentText;
  std::string windowStartText, windowEndText;
  bool endInside = true;   // the typed end lay inside the data set

  // The moving window.
  int windowLength = 0;
  double windowTicks = 0;
  double maxSum = 0, minSum = 0;  // sums in whole counts; NaN when no window was valid
  int maxEnd = 0, minEnd = 0;     // the index just after each extreme window
  int maxTies = 0, minTies = 0;
  double maxAverage = 0, minAverage = 0;  // display units, for the table's marks
  // The operator stopped the moving window with the stop key: nothing was
  // written, and the output actions menu is entered afresh.
  bool windowStopped = false;

  bool pointChart = false, barChart = false;

  // The chart scale chosen with the chart scale screen (customChartScale and
  // windowMarksValid live in the data set: a new data set or offset clears them).
  double chartLowValue = 0;
  int chartLowCounts = 0, chartHighCounts = 0;
  int markLowCounts = 0, markHighCounts = 0;
};

}  // namespace qm

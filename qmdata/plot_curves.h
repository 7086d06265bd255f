#pragma once
// What a plot draws, as numbers: the points of a data set's line (every
// reading, or the table's group averages), the moments of its over-range
// readings and the moving window's extremes, with times in seconds from a
// chosen origin. No drawing here, so the arithmetic is tested without a picture.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "records/dataset.h"

namespace qmdata {

// A point with a NaN value is a gap in the line: no usable reading there.
struct CurvePoints {
  std::vector<double> x, y;
};

struct WindowMark {
  // From the window's first reading to the end of its last reading's interval.
  double startX = 0, endX = 0;
  double value = 0;             // its average in display units
  bool highest = false;
};

struct SeriesCurve {
  CurvePoints points;
  std::vector<double> overRangeX;  // one a reading over range
  std::vector<WindowMark> windowMarks;
};

// Seconds between two readings, as the instrument's ticks give them.
double IntervalSeconds(const qm::DataSet& d);

// Every reading at origin + i x the interval; readings left out by the
// over-range rule are gaps.
SeriesCurve ReadingCurve(const qm::DataSet& d, double origin);

// Why `periodText` is no period for any data set ("not a time such as 0:1:0
// or 10min", "no time"); none when it is one. A period is typed as the
// operator types the table's (three parts whose units follow each data set's
// interval: "0:1:0"), or as a whole number with a unit, the same length for
// data sets of any interval: "30s", "10min", "2h", "1d".
std::optional<std::string> PeriodFormFault(const std::string& periodText);

// The readings such a period stands for in `d`, refused as the table refuses
// it; PlotError names the period and why.
double PeriodReadings(const qm::DataSet& d, const std::string& periodText);

// A period of `period` readings in the data set's own time units, as its
// table heads it: "0:01:00 h:min:s".
std::string PeriodLabel(const qm::DataSet& d, double period);

// Each group of `period` readings as the table makes its cells: the group's
// average at the time the table writes for it; a group without a usable
// reading is a gap. The over-range moments are those of the readings.
SeriesCurve AveragedCurve(const qm::DataSet& d, double period, double origin);

// The highest and lowest moving window of `length` readings over the whole
// data set; none when every window holds a reading left out. PlotError for a
// window longer than the data set or shorter than one reading.
std::vector<WindowMark> WindowMarks(const qm::DataSet& d, int length, double origin);

// The unit of an elapsed-time axis over `spanSeconds`: its name and its seconds.
struct ElapsedUnit {
  const char* name;
  double seconds;
};
ElapsedUnit ElapsedUnitFor(double spanSeconds);

// The tick label format of a wall-clock axis over `spanSeconds`.
const char* ClockFormatFor(double spanSeconds);

}  // namespace qmdata

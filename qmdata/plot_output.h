#pragma once
// The readings of one or more data sets as a picture (PNG, SVG or PDF): the
// values against elapsed or wall-clock time, one line a data set, over-range
// readings marked, optionally the table's averaging and the moving window's
// extremes. Each unit has its own value axis: a second one on the right for
// two units, a panel each on the shared time axis for more. The legend, below
// the readings, names each line, the averaging period and the marks.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "records/dataset.h"

namespace qmdata {

struct PlotSeries {
  std::string label;  // the legend's text: the file's base name
  const qm::DataSet* data = nullptr;
  // The first reading's moment in seconds from 1970-01-01 00:00:00 on the
  // civil clock of the file (no time zone); none: elapsed time on the axis.
  std::optional<double> firstReadingTime;
};

enum class PlotFormat { Png, Svg, Pdf };

struct PlotOptions {
  PlotFormat format = PlotFormat::Png;
  std::string title;  // empty: from the identification texts of every data set
  // The table's period as the operator types it ("0:1:0") or a length with its
  // unit ("10min"): each point the average of a group, as the table makes its
  // cells. None: every reading.
  std::optional<std::string> averagePeriod;
  // A moving window of this many readings: its lowest and highest average marked.
  std::optional<int> window;
};

// A plot that cannot be made; what() is one line for the user.
struct PlotError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Draws the series into the file at `path` (made or replaced there; the
// caller places it under its final name).
void WritePlot(const std::vector<PlotSeries>& series, const PlotOptions& options, const std::string& path);

}  // namespace qmdata

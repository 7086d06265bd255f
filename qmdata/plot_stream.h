#pragma once
// One PLplot stream for one picture: made, drawn on and ended within a single
// plot, so no setting of one plot reaches the next. PLplot's own error exits
// and aborted operations become PlotError instead of ending the program.
#include <string>

#include "qmdata/plot_output.h"

namespace qmdata {

struct PageSize {
  int width = 0, height = 0;  // in the driver's units: pixels or points
  double dotsPerInch = 0;     // 0: the driver's own
};

class PlotStream {
 public:
  // Opens the stream on the driver for `format` into `path`, white page of `page`.
  PlotStream(PlotFormat format, const std::string& path, const PageSize& page);
  ~PlotStream();
  PlotStream(const PlotStream&) = delete;
  PlotStream& operator=(const PlotStream&) = delete;

  // Ends the stream and writes the file; a failure is a PlotError.
  void finish();

 private:
  void end() noexcept;
  int stream_ = -1;
  bool open_ = false;
};

// The driver that writes `format`.
const char* DriverOf(PlotFormat format);

}  // namespace qmdata

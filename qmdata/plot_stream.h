#pragma once
// One PLplot stream for one picture: made, drawn on and ended within a single
// plot, so no setting of one plot reaches the next. An operation PLplot
// aborts is kept by the stream and becomes a PlotError when the stream is
// opened or finished, never an exception inside PLplot's C code.
#include <array>
#include <cstdint>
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

  // Ends the stream and writes the file; a failure, or an operation PLplot
  // aborted while drawing, is a PlotError.
  void finish();

 private:
  void end() noexcept;
  // Throws the PlotError of an aborted operation, if PLplot reported one.
  void throwIfAborted() const;
  int stream_ = -1;
  bool open_ = false;
  // Where PLplot reports an aborted operation of this stream (plsError): it
  // sets the flag and writes its message into the text with no bound; it
  // makes its messages in buffers of a few hundred bytes.
  std::int32_t aborted_ = 0;
  std::array<char, 2048> abortText_{};
};

// The driver that writes `format`.
const char* DriverOf(PlotFormat format);

}  // namespace qmdata

#include "qmdata/plot_stream.h"

#include <plplot.h>

#include <array>
#include <cstring>
#include <string_view>

namespace qmdata {
namespace {

// PLplot calls these instead of printing its message and calling exit(), or
// printing and going on with a picture that lacks what failed.
int ExitToPlotError(PLCHAR_VECTOR message) { throw PlotError(std::string("the plot failed: ") + message); }
void AbortToPlotError(PLCHAR_VECTOR message) { throw PlotError(std::string("the plot failed: ") + message); }

// Asked first: PLplot offers a menu on the terminal for a driver it lacks.
bool DriverInstalled(std::string_view driver) {
  std::array<PLCHAR_VECTOR, 128> menus{}, names{};
  PLCHAR_VECTOR* menuList = menus.data();
  PLCHAR_VECTOR* nameList = names.data();
  int count = static_cast<int>(names.size());
  plgDevs(&menuList, &nameList, &count);
  for (int i = 0; i < count && i < static_cast<int>(names.size()); ++i)
    if (names[static_cast<std::size_t>(i)] != nullptr && driver == names[static_cast<std::size_t>(i)]) return true;
  return false;
}

}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Fontconfig, which the cairo drivers load for their texts, keeps its
// configuration for the life of the process and frees it never: once, not a
// leak of a plot. Told to the leak checker of a sanitizer build.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
#endif

const char* DriverOf(PlotFormat format) {
  switch (format) {
    case PlotFormat::Svg: return "svgcairo";
    case PlotFormat::Pdf: return "pdfcairo";
    case PlotFormat::Png: break;
  }
  return "pngcairo";
}

PlotStream::PlotStream(PlotFormat format, const std::string& path, const PageSize& page) {
  plsexit(ExitToPlotError);
  plsabort(AbortToPlotError);
  const char* driver = DriverOf(format);
  if (!DriverInstalled(driver))
    throw PlotError(std::string("PLplot's driver ") + driver + " is not installed (plplot-driver-cairo)");
  PLINT stream = 0;
  plmkstrm(&stream);
  stream_ = stream;
  open_ = true;
  try {
    plsdev(driver);
    plsfnam(path.c_str());
    plspage(page.dotsPerInch, page.dotsPerInch, page.width, page.height, 0, 0);
    plscolbg(255, 255, 255);
    plinit();
  } catch (...) {
    end();
    throw;
  }
}

PlotStream::~PlotStream() { end(); }

void PlotStream::finish() {
  if (!open_) return;
  open_ = false;
  plsstrm(stream_);
  plend1();
}

void PlotStream::end() noexcept {
  if (!open_) return;
  open_ = false;
  try {
    plsstrm(stream_);
    plend1();
  } catch (...) {
    // The stream is gone either way; the first fault is the one reported.
  }
}

}  // namespace qmdata

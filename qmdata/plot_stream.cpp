#include "qmdata/plot_stream.h"

#include <plplot.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace qmdata {
namespace {

static_assert(std::is_same_v<PLINT, std::int32_t>, "PlotStream keeps PLplot's abort flag as a PLINT");

// PLplot's fatal errors end the process whatever its exit handler does: it
// calls plend() and exit() once the handler returns, and a handler may not
// throw, as the exception would cross PLplot's C frames, which keep no
// cleanup. So the handler only gives the exit status of a failed qmdata
// run; PLplot prints its own message.
int FailedRunStatus(PLCHAR_VECTOR) { return 1; }

// The message of an aborted operation from what PLplot wrote for it,
// "<message>, aborting operation\n" (its banner alone for an empty message).
std::string AbortMessage(std::string_view written) {
  constexpr std::string_view kTail = ", aborting operation\n";
  return written.ends_with(kTail) ? std::string(written.substr(0, written.size() - kTail.size())) : std::string();
}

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

const char* DriverOf(PlotFormat format) {
  switch (format) {
    case PlotFormat::Svg: return "svgcairo";
    case PlotFormat::Pdf: return "pdfcairo";
    case PlotFormat::Png: break;
  }
  return "pngcairo";
}

PlotStream::PlotStream(PlotFormat format, const std::string& path, const PageSize& page) {
  plsexit(FailedRunStatus);
  const char* driver = DriverOf(format);
  if (!DriverInstalled(driver))
    throw PlotError(std::string("PLplot's driver ") + driver + " is not installed (plplot-driver-cairo)");
  PLINT stream = 0;
  plmkstrm(&stream);
  stream_ = stream;
  open_ = true;
  // The new stream is the current one: its aborted operations are reported
  // here, and PLplot prints nothing of them.
  plsError(&aborted_, abortText_.data());
  plsdev(driver);
  plsfnam(path.c_str());
  plspage(page.dotsPerInch, page.dotsPerInch, page.width, page.height, 0, 0);
  plscolbg(255, 255, 255);
  plinit();
  if (aborted_ != 0) {
    end();
    throwIfAborted();
  }
}

PlotStream::~PlotStream() { end(); }

void PlotStream::finish() {
  if (!open_) return;
  open_ = false;
  plsstrm(stream_);
  plend1();
  throwIfAborted();
}

void PlotStream::end() noexcept {
  if (!open_) return;
  open_ = false;
  plsstrm(stream_);
  plend1();
}

void PlotStream::throwIfAborted() const {
  if (aborted_ != 0) throw PlotError("the plot failed: " + AbortMessage(abortText_.data()));
}

}  // namespace qmdata

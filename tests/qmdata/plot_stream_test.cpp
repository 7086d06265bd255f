#include "qmdata/plot_stream.h"

#include <gtest/gtest.h>
#include <plplot.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace qmdata {
namespace {

namespace fs = std::filesystem;

struct PlotStreamTest : ::testing::Test {
  PlotStreamTest() { fs::create_directories(dir); }
  ~PlotStreamTest() override { fs::remove_all(dir); }
  std::string path(const char* name) const { return (dir / name).string(); }
  const fs::path dir = fs::temp_directory_path() / ("qmdata-plot-stream-" + std::to_string(getpid()));
  const PageSize page{720, 405, 72};
};

// An operation PLplot aborts while drawing returns to the drawing code as
// usual; the stream keeps PLplot's message, PLplot prints nothing, and the
// finish says it as a PlotError. The next stream starts clean.
TEST_F(PlotStreamTest, AnAbortedOperationIsAPlotErrorAtTheFinish) {
  ::testing::internal::CaptureStderr();
  {
    PlotStream stream(PlotFormat::Svg, path("aborted.svg"), page);
    plcol0(999);  // an entry past the colour map
    try {
      stream.finish();
      ADD_FAILURE() << "no PlotError";
    } catch (const PlotError& e) {
      EXPECT_STREQ(e.what(), "the plot failed: plcol0: Invalid color map entry: 999");
    }
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  PlotStream next(PlotFormat::Svg, path("next.svg"), page);
  plcol0(1);
  EXPECT_NO_THROW(next.finish());
  EXPECT_GT(fs::file_size(path("next.svg")), 0u);
}

}  // namespace
}  // namespace qmdata

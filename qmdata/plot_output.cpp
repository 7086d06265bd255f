#include "qmdata/plot_output.h"

namespace qmdata {

void WritePlot(const std::vector<PlotSeries>&, const PlotOptions&, const std::string&) {
  throw PlotError("plots are not built yet");
}

}  // namespace qmdata

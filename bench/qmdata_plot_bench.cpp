// qmdata_plot_bench: WritePlot of a data set of 65535 two-byte readings to a
// PNG, an SVG and a PDF, round after round, beside the same plot of 100
// readings, whose time is the fixed cost of a PLplot stream and its file.
// The goal is under 1 s for each 65535-reading picture.
//
// Usage: qmdata_plot_bench [--rounds R] [--dir DIRECTORY] (the pictures are left there)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/config_block_decoding.h"
#include "qmdata/plot_output.h"
#include "records/dataset.h"

#include "bench_table.h"

namespace {

constexpr double kGoalSeconds = 1.0;
constexpr int kFewestRounds = 5;

using Clock = std::chrono::steady_clock;

// A two-byte instrument's data set, 10 s apart: a slow wave with noise, one
// reading in 997 over range.
qm::DataSet DataSetOf(int count) {
  qm::DataSet d;
  d.idText1 = "BENCH";
  auto& b = d.configBlock;
  b[0] = 144, b[1] = 0x20, b[2] = 0x21, b[3] = 0x12, b[4] = 0x05, b[6] = 0x05;
  b[7] = 1, b[9] = 10, b[10] = 2, b[11] = 5, b[12] = 1, b[32] = count >> 8, b[33] = count & 0xFF;
  if (qm::CheckConfigBlock(d, true) != qm::BlockCheck::Accepted) std::abort();
  unsigned state = 12345;
  for (int i = 0; i < count; ++i) {
    state = state * 1103515245 + 12345;
    const int value = 500 + static_cast<int>(300 * std::sin(i / 2000.0)) + static_cast<int>((state >> 8) % 60);
    d.readings[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i % 997 == 996 ? d.overRangeCount : value);
  }
  qm::QuantityTypes types;
  types.fill({"temperature", "C"});
  qm::DecodeConfigBlock(d, types, {"s", "min", "h", "d", {"", "", "", "", "", "", ""}});
  d.dataSetName = "BENCH";
  return d;
}

double SecondsOfPlot(const qm::DataSet& d, qmdata::PlotFormat format, const std::string& path) {
  qmdata::PlotOptions options;
  options.format = format;
  const auto start = Clock::now();
  qmdata::WritePlot({{d.dataSetName, &d, {}}}, options, path);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = kFewestRounds;
  std::string dir = "/tmp";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--rounds") {
      rounds = std::max(kFewestRounds, std::atoi(argv[i + 1]));
    } else if (option == "--dir") {
      dir = argv[i + 1];
    } else {
      std::fprintf(stderr, "usage: qmdata_plot_bench [--rounds R] [--dir DIRECTORY]\n");
      return 2;
    }
  }
  const qm::DataSet full = DataSetOf(65535), small = DataSetOf(100);
  struct Format {
    const char* name;
    qmdata::PlotFormat format;
    std::vector<double> full, small;
  };
  std::vector<Format> formats{{"png", qmdata::PlotFormat::Png, {}, {}},
                              {"svg", qmdata::PlotFormat::Svg, {}, {}},
                              {"pdf", qmdata::PlotFormat::Pdf, {}, {}}};
  try {
    for (int round = 1; round <= rounds; ++round) {
      for (Format& f : formats) {
        const std::string stem = dir + "/qmdata_plot_bench_";
        // The side that goes first turns from round to round.
        const bool fullFirst = round % 2 == 1;
        double a = 0, b = 0;
        if (fullFirst) {
          a = SecondsOfPlot(full, f.format, stem + "65535." + f.name);
          b = SecondsOfPlot(small, f.format, stem + "100." + f.name);
        } else {
          b = SecondsOfPlot(small, f.format, stem + "100." + f.name);
          a = SecondsOfPlot(full, f.format, stem + "65535." + f.name);
        }
        f.full.push_back(a);
        f.small.push_back(b);
        std::fprintf(stderr, "round %d %s: 65535 readings %.3f s, 100 readings %.3f s\n", round, f.name, a, b);
      }
    }
  } catch (const qmdata::PlotError& e) {
    std::fprintf(stderr, "qmdata_plot_bench: %s\n", e.what());
    return 1;
  }
  std::printf("WritePlot, seconds a picture: median [range] of %d rounds\n", rounds);
  for (const Format& f : formats) {
    const std::string full = std::string(f.name) + ", 65535 readings";
    const std::string small = std::string(f.name) + ", 100 readings (the stream's fixed cost)";
    bench::Row(full.c_str(), bench::SpreadOf(f.full), "%.3f", kGoalSeconds, 48);
    bench::Row(small.c_str(), bench::SpreadOf(f.small), "%.3f", 0, 48);
  }
  return 0;
}

#pragma once
// A program holding a data set of chosen one-byte readings, as a read from
// the instrument leaves it, with the screen as its output channel: for the
// time entry, the analyses and their screens.
#include <string>
#include <vector>

#include "link/link_fixture.h"
#include "reports/report_engine.h"
#include "support/program_fixture.h"

namespace qm::test {

struct DataSetShape {
  int intervalTicks = 10;  // on a 1 Hz clock unless ticksPerSecond says otherwise
  int ticksPerSecond = 1;
  bool marksOverRange = true;  // 255 is an over-range reading
  int totalTicks = 0;          // the instrument's time of the whole data set
};

// 100 units full scale over 200 counts: 0.5 units per count.
inline void LoadReadings(Program& p, const std::vector<int>& readings, DataSetShape shape = {}) {
  auto block = OneByteBlock(static_cast<int>(readings.size()));
  if (shape.marksOverRange) block[1] = 0x20;
  block[7] = static_cast<std::uint8_t>(shape.ticksPerSecond);
  block[8] = static_cast<std::uint8_t>(shape.intervalTicks >> 8);
  block[9] = static_cast<std::uint8_t>(shape.intervalTicks & 0xFF);
  block[30] = static_cast<std::uint8_t>(shape.totalTicks >> 8);
  block[31] = static_cast<std::uint8_t>(shape.totalTicks & 0xFF);
  std::copy(block.begin(), block.end(), p.data.configBlock.begin());
  CheckConfigBlock(p);
  DecodeConfigBlock(p);
  for (size_t i = 0; i < readings.size(); ++i) p.data.readings[i] = static_cast<std::int16_t>(readings[i]);
  p.data.dataSetName = "RUN1";
}

struct AnalysisFixture : ProgramFixture {
  AnalysisFixture() {
    p.messages.entries[171] = "S";
    OpenScreenOutput(p);
  }
  void load(const std::vector<int>& readings, DataSetShape shape = {}) { LoadReadings(p, readings, shape); }
  // `count` readings of the same value.
  static std::vector<int> Same(int count, int value) { return std::vector<int>(static_cast<size_t>(count), value); }
  bool shows(const std::string& text) const {
    for (int r = 1; r <= p.screen.rows(); ++r)
      if (p.screen.rowText(r).find(text) != std::string::npos) return true;
    return false;
  }
  bool rowStartsWith(int r, const std::string& text) const { return row(r).rfind(text, 0) == 0; }
};

}  // namespace qm::test

#pragma once
// A data set for the table and the chart: readings 10 s apart, one tick a
// second, over-range readings marked as 255.
#include <cstdint>
#include <string>
#include <vector>

#include "unit/reports/report_fixture.h"

namespace qm::test {

struct AnalysisReportFixture : ReportFixture {
  AnalysisReportFixture() {
    DataSet& d = p.data;
    d.readingFormat = "##.###";
    d.readingFormatCode = 11;
    d.unitsPerCount = 0.05;
    d.overRangeCount = 255;
    d.fullScaleCounts = 200;
    d.ticksPerSecond = 1;
    d.intervalTicks = 10;
    d.intervalSeconds = 10;
    d.intervalInUnit = 10;
    d.intervalUnitLabel = "Sec";
    d.shortDurationHeading = "hh:mm:ss";
    d.currentTypeUnit = "PPM";
    d.currentTypeName = "Radon";
    d.dataSetName = "CELLAR";
    p.range.periodText = "  0:00:10";
    p.messages.entries[171] = "S";
  }
  // The readings and a span over all of them.
  void setReadings(const std::vector<std::int16_t>& readings, double period = 1) {
    DataSet& d = p.data;
    d.readings = readings;
    d.readings.push_back(0);  // the element past the last reading
    d.readingCount = static_cast<int>(readings.size());
    d.lastReadingIndex = d.readingCount - 1;
    p.range.windowStart = 0;
    p.range.windowEnd = d.readingCount;
    p.range.period = period;
  }
  // n usable readings: 1 to 100 and again.
  static std::vector<std::int16_t> Ramp(int n) {
    std::vector<std::int16_t> r;
    for (int i = 0; i < n; ++i) r.push_back(static_cast<std::int16_t>(1 + i % 100));
    return r;
  }
};

}  // namespace qm::test

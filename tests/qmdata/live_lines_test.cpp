// The lines of qmdata live where the simulator cannot reach: zones behind
// UTC, readings above the instrument's largest count without an over-range
// marker, and a unit that needs CSV quoting.
#include "qmdata/live_lines.h"

#include <gtest/gtest.h>

namespace qmdata {
namespace {

TEST(LocalMomentText, CarriesTheOffsetAheadOfOrBehindUtcInHoursAndMinutes) {
  // 2027-01-05T10:15:02 on the local clock.
  const std::int64_t local = 1799144102;
  EXPECT_EQ(LocalMomentText(local, 3600), "2027-01-05T10:15:02+01:00");
  EXPECT_EQ(LocalMomentText(local, 0), "2027-01-05T10:15:02+00:00");
  EXPECT_EQ(LocalMomentText(local, -(3 * 3600 + 30 * 60)), "2027-01-05T10:15:02-03:30");
}

// A two-byte data set whose block marks no over-range readings.
qm::DataSet TwoByteUnmarked(const std::string& unit) {
  qm::DataSet d;
  d.fullScaleCounts = 1000;
  d.maxCount = 1024;
  d.overRangeCount = 2000;
  d.unitsPerCount = 1;
  d.readingFormat = "####.#";
  d.currentTypeUnit = unit;
  return d;
}

TEST(LiveLines, AReadingAboveTheLargestCountHasNoValue) {
  LiveLines csv(TwoByteUnmarked("PPM"), false);
  EXPECT_EQ(csv.line("T", 1024), "T,1024.0,PPM\r\n");
  EXPECT_EQ(csv.line("T", 1030), "T,,PPM\r\n");
  // No marker: the next one keeps its value.
  EXPECT_EQ(csv.line("T", 7), "T,7.0,PPM\r\n");
  LiveLines json(TwoByteUnmarked("PPM"), true);
  EXPECT_EQ(json.line("T", 1030), "{\"time\":\"T\",\"value\":null,\"unit\":\"PPM\"}\n");
}

TEST(LiveLines, AUnitIsQuotedAsCsvAndEscapedAsJsonWants) {
  EXPECT_EQ(LiveLines(TwoByteUnmarked("mg/m3,\"dry\""), false).line("T", 5), "T,5.0,\"mg/m3,\"\"dry\"\"\"\r\n");
  EXPECT_EQ(LiveLines(TwoByteUnmarked("mg/m3,\"dry\""), true).line("T", 5),
            "{\"time\":\"T\",\"value\":5.0,\"unit\":\"mg/m3,\\\"dry\\\"\"}\n");
}

}  // namespace
}  // namespace qmdata

#pragma once
// The one data set in memory: what a data file keeps (dates, identification
// texts, the instrument's configuration block, the readings) and the values
// derived from the block, which every screen and report reads.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

constexpr int kConfigBlockLength = 34;
// The name the data set has while none is held; files and screens hold it too.
inline constexpr std::string_view kNoDataSetName = "None";

struct DataSet {
  // Kept in a data file.
  std::string transferDate;  // mm-dd-yyyy, the computer's date when the transfer started
  std::string transferTime;  // hh:mm:ss
  std::string idText1, idText2, idText3;
  std::array<int, kConfigBlockLength> configBlock{};  // each 0-255
  // Counts; index 0 to readingCount (one more than there are readings). Every
  // reading carries offsetCounts while an offset is set.
  std::vector<std::int16_t> readings = std::vector<std::int16_t>(2);

  std::string dataSetName{kNoDataSetName};
  // While the data set is a read from the instrument not saved since: the
  // time on the program's clock when its readings had all arrived (hh:mm:ss).
  // Empty for a data set loaded or saved, and when none is held.
  std::string unsavedReadTime;
  int offsetCounts = 0;
  double offsetValue = 0;

  // Set by CheckConfigBlock.
  int readingCount = 0;
  int lastReadingIndex = -1;
  int fullScaleCounts = 200;  // 200: one-byte readings, 1000: two-byte readings
  int maxCount = 255;
  bool overRangeFlag = false;
  int overRangeCount = 2000;

  // Set by DecodeConfigBlock.
  double fullScale = 0;
  double unitsPerCount = 0;
  int ticksPerSecond = 0;
  int intervalTicks = 0;
  std::string intervalTicksText;
  int intervalSeconds = 0;
  int intervalInUnit = 0;
  std::string intervalUnitLabel;
  std::string durationHeading, shortDurationHeading;
  double levelValue = 0;
  std::string timeText1, timeText2, timeText3;
  double totalTicks = 0;
  std::array<std::string, 4> configHexText{};  // configHexText(1..4) at index 0..3
  std::string instrumentNumber;
  std::string modelDesignation;
  std::string memorySizeText = "0";
  int typeCode = 1;
  std::string currentTypeName, currentTypeUnit;
  std::string readingFormat = "###.##";
  std::string shortReadingFormat = "#.##";
  int readingFormatCode = 10;

  // The analyses' marks, cleared by ClearAnalysisMarks (data/dataset.h) for
  // every new data set, every offset and every new moving window.
  bool windowMarksValid = false;
  bool customChartScale = false;
};

}  // namespace qm

#pragma once
// The one data set in memory: what a data file keeps (dates, identification
// texts, the instrument's configuration block, the readings) and the values
// derived from the block, which every screen and report reads.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qm {

constexpr int kConfigBlockLength = 34;

struct DataSet {
  // Kept in a data file.
  std::string transferDate;  // mm-dd-yyyy, the computer's date when the transfer started
  std::string transferTime;  // hh:mm:ss
  std::string idText1, idText2, idText3;
  std::array<int, kConfigBlockLength> configBlock{};  // each 0-255
  // Counts; index 0 to readingCount (one more than there are readings). Every
  // reading carries offsetCounts while an offset is set.
  std::vector<std::int16_t> readings = std::vector<std::int16_t>(2);

  std::string dataSetName = "None";  // "None": no data set is held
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

  // The analyses' marks, cleared by ClearAnalysisMarks for every new data
  // set, every offset and every new moving window.
  bool windowMarksValid = false;
  bool customChartScale = false;
};

// The moving window's extremes and the chosen chart scale no longer mark the table.
inline void ClearAnalysisMarks(DataSet& d) {
  d.windowMarksValid = false;
  d.customChartScale = false;
}

// Empties the data set before a read from the instrument; the first
// identification text becomes the setup's default for it.
void ClearDataSet(DataSet& d, const std::string& defaultIdText1);
// Makes `readings` anew with index 0 to readingCount, every element 0.
void SizeValues(DataSet& d);
// Sets the offset to `value` display units, replacing an earlier one. An
// offset that would carry a reading outside 16 bits is refused with error 6
// and nothing is changed.
void ApplyOffset(DataSet& d, double value);

}  // namespace qm

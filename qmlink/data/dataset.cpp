#include "data/dataset.h"

#include <algorithm>
#include <cmath>

#include "data/cut_down.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {

bool FitsReading(double count) { return count >= -32768 && count <= 32767; }  // false for NaN

}  // namespace

void ClearDataSet(DataSet& d, const std::string& defaultIdText1) {
  d.dataSetName = kNoDataSetName;
  d.idText1 = defaultIdText1;
  d.currentTypeUnit.clear();
  d.offsetCounts = 0;
  d.offsetValue = 0;
}

void SizeValues(DataSet& d) {
  d.readings.assign(static_cast<size_t>(std::max(0, d.readingCount)) + 1, 0);
}

void ApplyOffset(DataSet& d, double value) {
  if (d.unitsPerCount == 0) throw RunTimeError(kDivisionByZero);
  const double newCounts = CutDown(value / d.unitsPerCount);
  const double shift = newCounts - d.offsetCounts;
  const size_t held = std::min(d.readings.size(), static_cast<size_t>(std::max(0, d.lastReadingIndex + 1)));

  // Every check comes before the first change, so a refused offset leaves
  // the data set as it was.
  if (!FitsReading(newCounts)) throw RunTimeError(kOverflow);
  for (size_t i = 0; i < held; ++i)
    if (!FitsReading(d.readings[i] + shift)) throw RunTimeError(kOverflow);

  for (size_t i = 0; i < held; ++i) d.readings[i] = static_cast<std::int16_t>(d.readings[i] + shift);
  // The value cut down to the decimals that readings show.
  const double scale = std::pow(10.0, d.readingFormatCode - 8);
  const double newValue = CutDown(value * scale) / scale;
  d.levelValue += newValue - d.offsetValue;
  d.fullScale += newValue - d.offsetValue;
  d.offsetValue = newValue;
  d.offsetCounts = static_cast<int>(newCounts);
  ClearAnalysisMarks(d);
}

}  // namespace qm

#pragma once
// What is done to the data set as a whole: whether one is held, emptying it
// before a read, sizing its readings, its offset and the analyses' marks.
#include <string>

#include "records/dataset.h"

namespace qm {

// Whether a data set is held, read from the instrument or loaded.
inline bool HoldsDataSet(const DataSet& d) { return d.dataSetName != kNoDataSetName; }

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

#pragma once
// How readings and elapsed times look everywhere: the number pictures of a
// data set's readings, and tick counts as day/hour/minute/second texts.
#include <string>

#include "records/dataset.h"

namespace qm {

// readingFormat, shortReadingFormat and readingFormatCode from the largest
// value a reading can show.
void ChooseReadingFormat(DataSet& d);
// The same pictures chosen by the decimals of the reading picture, for values
// already written in one; false, and nothing changed, when no picture has them.
bool ChooseReadingFormatWithDecimals(DataSet& d, int decimals);

struct DurationTexts {
  std::string durationText;       // long form
  std::string shortDurationText;  // always 9 characters
};
// A count of instrument ticks as text; its fields follow the interval of the
// data set. Error 11 when ticksPerSecond is 0.
DurationTexts FormatDuration(const DataSet& d, float durationTicks);

}  // namespace qm

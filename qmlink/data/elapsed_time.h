#pragma once
// Typed times measured from the first reading, as arithmetic: the parts of a
// typed time, and the reading index a time stands for.
#include <cstddef>
#include <string_view>

#include "records/dataset.h"

namespace qm {

// One part of a typed time from `position` on, which is moved past the part
// and its separator (":", "." or "-"). A character that is neither digit nor
// separator makes the part 0 and sets formatError; reading goes on after it.
double ParseTimePart(std::string_view text, std::size_t& position, bool& formatError);

// The reading index of a time; keeps its fraction for a time between two
// readings. Error 11 when the interval is below half a second (0 s).
double TimeToIndex(const DataSet& d, double part1, double part2, double part3);

// Whether a period of `period` readings is a whole number of intervals in the
// interval's own unit, and so a whole number of readings: what the table's
// period must be.
bool IsWholeIntervalPeriod(const DataSet& d, double period);

}  // namespace qm

#pragma once
// The lines qmdata live writes, one a live reading: CSV (time,value,unit) or
// one JSON object a line, the value as the live display shows it, trimmed.
#include <cstdint>
#include <string>

#include "data/over_range_rule.h"
#include "qmdata/civil_time.h"  // LocalMomentText, the time of a line
#include "records/dataset.h"

namespace qmdata {

class LiveLines {
 public:
  // `d` the data set the live display takes its full scale, unit and picture from.
  LiveLines(const qm::DataSet& d, bool json);
  // The CSV's header line; nothing for JSON.
  std::string header() const;
  // The line of the next reading in counts, taken at `time`. Readings come in
  // order: as qmdata csv leaves them, an over-range reading, the one after
  // it, and any above the instrument's largest count have no value.
  std::string line(const std::string& time, int counts);

 private:
  std::string valueText(int counts) const;

  std::string picture_;
  double unitsPerCount_;
  int maxCount_;
  qm::OverRangeRule rule_;
  bool json_;
  std::string unit_;  // as CSV or JSON writes it
};

}  // namespace qmdata

#include "data/export_file.h"

#include <algorithm>

#include "config/textforms.h"

namespace qm {

std::string FormatExportFile(const DataSet& d) {
  std::string out;
  const auto line = [&out](const std::string& item) { out += item + "\r\n"; };
  const auto text = [&line](const std::string& t) { line(QuotedItem(t)); };
  const auto whole = [&line](double n) { line(PlainForm(n)); };
  const auto value = [&line, &d](double x) { line(PictureForm(d.readingFormat, x)); };

  text(d.transferDate);
  text(d.transferTime);
  text(d.idText1);
  text(d.idText2);
  text(d.idText3);
  text(d.currentTypeUnit);
  text(d.currentTypeName);
  text(d.modelDesignation);
  text(d.timeText3);
  text(d.timeText2);
  text(d.timeText1);
  value(d.levelValue);
  whole(d.intervalInUnit);
  text(d.intervalUnitLabel);
  whole(d.readingCount);
  whole(d.intervalTicks);
  whole(d.totalTicks);
  whole(d.ticksPerSecond);
  value(d.fullScale);
  line(PictureForm(d.shortReadingFormat, d.unitsPerCount));
  const size_t count = std::min(d.readings.size(), static_cast<size_t>(std::max(0, d.readingCount)));
  for (size_t i = 0; i < count; ++i) value(d.unitsPerCount * d.readings[i]);
  return out;
}

}  // namespace qm

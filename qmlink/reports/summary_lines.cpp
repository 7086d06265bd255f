// The line writers the summary reports share.
#include "reports/summary_lines.h"

#include <string>

#include "config/textforms.h"
#include "reports/report_engine.h"

namespace qm {

void AverageLine(Program& p, double resultValue) {
  const DataSet& d = p.data;
  std::string value = PictureForm("##" + d.readingFormat, resultValue) + d.currentTypeUnit;
  const std::string unit = UpperCase(d.currentTypeUnit);
  if (unit == "PPM" || unit == "PPB" || unit == "%") value += " " + d.currentTypeName;
  LabelLine(p, p.message(169), value, Filler::Spaced);
}

void SkippedShareLine(Program& p, std::string_view skippedPercentText) {
  LabelLine(p, p.message(113), std::string(skippedPercentText) + "%", Filler::Spaced);
}

void SpanEndNote(Program& p) {
  BlankLine(p);
  TextLine(p, p.message(155));
  TextLine(p, p.message(156));
}

}  // namespace qm

// The line writers the summary reports share.
#include "reports/summary_lines.h"

#include <cmath>
#include <string>

#include "config/textforms.h"
#include "reports/quantity_text.h"
#include "reports/report_engine.h"

namespace qm {

void AverageLine(Program& p, double resultValue) {
  const DataSet& d = p.data;
  const std::string picture = "##" + d.readingFormat;
  // No usable reading gives no average: asterisks fill the number's field.
  std::string value = std::isfinite(resultValue) ? PictureForm(picture, resultValue)
                                                 : std::string(picture.size(), '*');
  value += d.currentTypeUnit;
  if (UnitTakesName(d.currentTypeUnit)) value += " " + d.currentTypeName;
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

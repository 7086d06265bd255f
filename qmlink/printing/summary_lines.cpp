// The line writers the summary reports share.
#include "printing/summary_lines.h"

#include <cmath>
#include <string>

#include "config/textforms.h"
#include "printing/quantity_text.h"
#include "printing/report_lines.h"

namespace qm {

void AverageLine(const ReportRun& run, double resultValue) {
  const DataSet& d = run.data;
  const std::string picture = "##" + d.readingFormat;
  // No usable reading gives no average: asterisks fill the number's field.
  std::string value = std::isfinite(resultValue) ? PictureForm(picture, resultValue)
                                                 : std::string(picture.size(), '*');
  value += d.currentTypeUnit;
  if (UnitTakesName(d.currentTypeUnit)) value += " " + d.currentTypeName;
  LabelLine(run, run.message(169), value, Filler::Spaced);
}

void SkippedShareLine(const ReportRun& run, std::string_view skippedPercentText) {
  LabelLine(run, run.message(113), std::string(skippedPercentText) + "%", Filler::Spaced);
}

void SpanEndNote(const ReportRun& run) {
  BlankLine(run);
  TextLine(run, run.message(155));
  TextLine(run, run.message(156));
}

}  // namespace qm

// The chart scale: the range of values later charts show, and the values
// later tables mark.
#include <string>

#include "config/textforms.h"
#include "data/report_answers_scale.h"
#include "screens/analysis_screen_parts.h"
#include "screens/analysis_screens.h"
#include "ui/field_entry.h"

namespace qm {

void ChartScaleScreen(Program& p) {
  DataSet& d = p.data;
  AnalysisResults& a = p.analysis;
  ClearScreen(p);
  ScreenTitle(p, 237);
  const std::string& range = p.message(139);
  SetCursor(p, p.layout.middleRow, 1, 0);
  PrintLine(p, range.substr(0, range.empty() ? 0 : range.size() - 1) + "  = " +
                   PictureForm("+" + d.readingFormat, d.offsetValue) + " to" +
                   PictureForm("#" + d.readingFormat, d.fullScale));
  auto askEnd = [&](int messageNumber) {
    SetCursor(p, p.layout.promptRow, 1, 1);
    Print(p, p.message(123) + "   " + p.message(messageNumber) + "  =   ");
    // Both ends may be 0.
    return EditNumberField(p, FieldKind::Number, FieldOptions{}.zero(true));
  };
  const double low = askEnd(235);
  const double high = askEnd(236);

  SetChartScale(d, a, JudgeChartScale(d, p.report.chartScale, low, high));
}

}  // namespace qm

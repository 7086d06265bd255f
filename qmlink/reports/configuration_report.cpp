// The configuration report: the data set's name, transfer time, texts and
// the instrument's model, scale, times and counts, as underscore-led label lines.
#include "reports/configuration_report.h"

#include <string>
#include <utility>

#include "config/textforms.h"
#include "reports/report_engine.h"
#include "reports/report_pictures.h"
#include "ui/console.h"

namespace qm {

// Only formats what the data set holds, so the values derived from the configuration block must be
// set beforehand.
void ConfigurationReport(Program& p) {
  const DataSet& d = p.data;
  ReportState& r = p.report;
  ClearScreen(p);
  // The 22 lines are the title, its blank line, the heading line and 19 label lines; a label line
  // added below must be counted here. With 66 lines a page, 45 used ones make 67 and bring a form
  // feed, while 44 make 66 and the report stays on that page.
  if (r.printerOutput) ReservePageLines(p, 22, 0);  // the whole report on one page if it can be
  r.reportTitle = "[ " + d.idText2 + p.message(114) + " " + d.idText1 + " ]";
  PrintTitle(p, r.reportTitle, true);
  HeadingLine(p, d.durationHeading);

  const std::string& unit = d.currentTypeUnit;
  // Each pair owns its strings, so the texts built here last until the loop has written them, in
  // this order.
  const std::pair<std::string, std::string> lines[] = {
      {p.message(133), d.dataSetName},
      {p.message(19) + ":", d.transferDate},
      {p.message(20) + ":", d.transferTime},
      {p.message(134), d.idText1},
      {p.message(71) + ":", d.idText2},
      {p.message(136), d.currentTypeName},
      {p.message(137), d.modelDesignation},
      {p.message(138), PictureForm(d.shortReadingFormat, d.unitsPerCount) + " " + unit},
      {p.message(139), ReportPictureForm("+" + d.readingFormat, d.offsetValue) + " to" +
                           PictureForm("#" + d.readingFormat, d.fullScale) + " " + unit},
      {p.message(140), ShortForm(d.totalTicks)},
      {p.message(141), PrintForm(d.ticksPerSecond) + "/ Sec"},
      {p.message(142), ShortForm(d.readingCount)},
      {p.message(143), PrintForm(d.intervalInUnit) + d.intervalUnitLabel},
      {p.message(144), d.timeText3},
      {p.message(145), d.timeText2},
      {p.message(72), d.idText3},
      {p.message(146), d.intervalTicksText},
      {p.message(147), d.timeText1},
      {p.message(148), PictureForm("##" + d.readingFormat, d.levelValue) + " " + unit},
  };
  // A label line fills the output width, so no line end is written here.
  for (const auto& [label, value] : lines) LabelLine(p, label, value, Filler::Leader);
}

}  // namespace qm

// The configuration report: the data set's name, transfer time, texts and
// the instrument's model, scale, times and counts, as underscore-led label lines.
#include "printing/configuration_report.h"

#include <string>
#include <utility>

#include "config/textforms.h"
#include "printing/page_control.h"
#include "printing/report_lines.h"
#include "printing/report_pictures.h"

namespace qm {

// Page space is reserved once, before anything is written, and only for the printer; the loop at
// the end prints its lines without reserving again.
void ConfigurationReport(const ReportRun& run) {
  const DataSet& d = run.data;
  ReportState& r = run.report;
  run.screen.clear();
  // The 19 label lines leave three of the 22 for the title and heading, so a label line added
  // below needs a larger number here.
  if (r.printerOutput) ReservePageLines(run, 22, 0);  // the whole report on one page if it can be
  // The title is kept in the run's shared report state, so it outlasts this call although run is
  // const. No blank is put between idText2 and message 114.
  r.reportTitle = "[ " + d.idText2 + run.message(114) + " " + d.idText1 + " ]";
  PrintTitle(run, r.reportTitle);
  HeadingLine(run, d.durationHeading);

  const std::string& unit = d.currentTypeUnit;
  // The order here is the order on the page, and each value is formatted before the first line is
  // printed. Only messages 19, 20 and 71 get their colon here; the other labels appear as the
  // message has them.
  const std::pair<std::string, std::string> lines[] = {
      {run.message(133), d.dataSetName},
      {run.message(19) + ":", d.transferDate},
      {run.message(20) + ":", d.transferTime},
      {run.message(134), d.idText1},
      {run.message(71) + ":", d.idText2},
      {run.message(136), d.currentTypeName},
      {run.message(137), d.modelDesignation},
      {run.message(138), PictureForm(d.shortReadingFormat, d.unitsPerCount) + " " + unit},
      {run.message(139), ReportPictureForm("+" + d.readingFormat, d.offsetValue) + " to" +
                           PictureForm("#" + d.readingFormat, d.fullScale) + " " + unit},
      {run.message(140), ShortForm(d.totalTicks)},
      {run.message(141), PrintForm(d.ticksPerSecond) + "/ Sec"},
      {run.message(142), ShortForm(d.readingCount)},
      {run.message(143), PrintForm(d.intervalInUnit) + d.intervalUnitLabel},
      {run.message(144), d.timeText3},
      {run.message(145), d.timeText2},
      {run.message(72), d.idText3},
      {run.message(146), d.intervalTicksText},
      {run.message(147), d.timeText1},
      {run.message(148), PictureForm("##" + d.readingFormat, d.levelValue) + " " + unit},
  };
  for (const auto& [label, value] : lines) LabelLine(run, label, value, Filler::Leader);
}

}  // namespace qm

// The chart of averaged readings: one line per group of readings, time
// running down the page, each group's average drawn across the line as a bar
// or a point after the axis; five heading lines above, repeated on every page.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "config/textforms.h"
#include "data/group_averages.h"
#include "data/reading_pictures.h"
#include "printing/analysis_reports.h"
#include "printing/output_channel.h"
#include "printing/page_control.h"
#include "printing/quantity_text.h"
#include "printing/report_lines.h"
#include "printing/report_pictures.h"

namespace qm {
namespace {

// What the heading works out and the rows are drawn with.
struct ChartLayout {
  int chartArea = 0;       // character positions of the value scale: 63, 127 or 255
  int lastLabel = 0;       // position of the last scale label: 60, 120 or 250
  int chartLeft = 0;       // blanks before every chart line
  int countsPerChar = 1;   // counts per character of bar length
  int chartTopCounts = 0;  // the count at the right end of the scale
  double unitsPerChar = 0;
  bool plainRuler = false;  // "_" and "|" for a printer without line drawing
};

// The 1.275 of the scale is taken in whole thousandths, so that 1.275 x 200
// is 255 and 50 x 4 x 1.275 is 255 exactly.
ChartLayout LayoutOf(const ReportRun& run) {
  const ReportState& r = run.report;
  const DataSet& d = run.data;
  const AnalysisResults& a = run.analysis;
  ChartLayout c;
  const std::int64_t scale = r.chartScale;
  c.chartArea = static_cast<int>(1275 * scale / 1000);
  c.lastLabel = static_cast<int>(10 * (1275 * scale / 10000));
  c.chartLeft = r.outputMargin;
  if (r.printerOutput) {
    // The chart line stays shorter than the printable width.
    const int width = 15 + c.chartArea;
    while (c.chartLeft + width >= r.printableWidth && c.chartLeft > 0) --c.chartLeft;
  }
  const std::int64_t span = d.customChartScale ? a.chartHighCounts - a.chartLowCounts : d.fullScaleCounts;
  std::int64_t perChar = span >= 0 ? span / scale : -((-span + scale - 1) / scale);
  if (1275 * scale * perChar < 1000 * span) ++perChar;
  if (perChar >= 6 && perChar <= 9) perChar = 10;
  if (perChar >= 11 && perChar <= 14) perChar = 15;
  if (perChar >= 16 && perChar <= 19) perChar = 20;
  // A scale without a span still draws: one count a character.
  c.countsPerChar = static_cast<int>(std::max<std::int64_t>(perChar, 1));
  c.chartTopCounts = static_cast<int>(scale * c.countsPerChar * 1275 / 1000);
  c.unitsPerChar = d.unitsPerCount * c.countsPerChar;
  c.plainRuler = r.printerOutput && r.chartPointChar < 128;
  return c;
}

std::string Chars(int n, char c) { return std::string(static_cast<std::size_t>(std::max(n, 0)), c); }

std::string Repeat(int n, const std::string& unit) {
  std::string s;
  for (int k = 0; k < n; ++k) s += unit;
  return s;
}

// A heading line as the text items it is written in; each ends with a line end.
using HeadingLine = std::vector<std::string>;

// The title, origin, scale and ruler lines; the blank line goes between the
// first two. Made once a chart: every page repeats them.
struct ChartHeadingLines {
  HeadingLine title, origin, scale, ruler;
};

HeadingLine TitleLine(const ReportRun& run, const ChartLayout& c) {
  const DataSet& d = run.data;
  const std::string left = run.message(133) + " " + d.dataSetName;
  const std::string middle = ShortForm(WholePart(run.range.period) * d.intervalInUnit) + " " +
                             d.intervalUnitLabel + run.message(95);
  const std::string right = UnitTakesName(d.currentTypeUnit) ? d.currentTypeUnit + " " + d.currentTypeName
                                                             : " " + d.currentTypeName;
  // The line is readingFormatCode + lastLabel + 5 characters after chartLeft.
  const double g = (d.readingFormatCode + c.lastLabel + 5 -
                    static_cast<double>(left.size() + middle.size() + right.size())) / 2;
  return {Chars(c.chartLeft, ' '), left, Chars(static_cast<int>(std::floor(g)), ' '), middle,
          Chars(static_cast<int>(std::ceil(g)), ' '), right};
}

// The axis value above the axis, and the heading of the time column ending
// where the last scale label ends.
HeadingLine OriginLine(const ReportRun& run, const ChartLayout& c) {
  const DataSet& d = run.data;
  const std::string heading = run.message(8) + " " + run.message(10) + " " + d.shortDurationHeading;
  return {Chars(d.readingFormatCode + c.chartLeft - 2, ' '), ReportPictureForm(d.readingFormat, d.offsetValue),
          Chars(c.lastLabel + 1 - static_cast<int>(heading.size()), ' '), heading};
}

// Labels at positions 1, 10, 20, ... with their points on the ruler's ticks.
HeadingLine ScaleLine(const ReportRun& run, const ChartLayout& c) {
  const DataSet& d = run.data;
  const double low = run.analysis.chartLowValue;
  std::string line = Chars(d.readingFormatCode + c.chartLeft, ' ');
  line += ReportPictureForm(d.readingFormat, c.unitsPerChar + low);
  for (int k = 10; k <= c.lastLabel; k += 10)
    line += ReportPictureForm((k == 10 ? "###" : "####") + d.readingFormat, low + k * c.unitsPerChar);
  line += " ";
  return {line};
}

// Ticks on the axis and on positions 2, 6, 11, 16, 21, ...; with a chosen
// range one more at chartTopCounts + 1 counts.
HeadingLine RulerLine(const ReportRun& run, const ChartLayout& c) {
  const std::string lead = c.plainRuler ? "_" : "\xC4";
  const std::string fill = c.plainRuler ? "_" : "\xC2";
  const std::string tick = c.plainRuler ? "|" : "\xC5";
  std::string line = Chars(c.chartLeft, ' ');
  line += Repeat(11, lead) + tick + lead + tick + Repeat(3, fill) + tick + Repeat(4, fill) + tick;
  for (int k = 11; k <= c.lastLabel; k += 10) line += Repeat(4, fill) + tick + Repeat(4, fill) + tick;
  line += Repeat(c.chartArea - c.lastLabel, fill);
  if (run.data.customChartScale) line += tick;
  line += " ";
  return {line};
}

ChartHeadingLines HeadingLines(const ReportRun& run, const ChartLayout& c) {
  return {TitleLine(run, c), OriginLine(run, c), ScaleLine(run, c), RulerLine(run, c)};
}

// A new screen, and on paper the page's lines reserved and the printing notice shown.
void StartHeading(const ReportRun& run) {
  run.screen.clear();
  if (!run.report.printerOutput) return;
  ReservePageLines(run, 5, 0);
  run.screen.printingNotice();
}

void WriteLine(OutputChannel out, const HeadingLine& line) {
  for (const std::string& item : line)
    if (!item.empty()) ReportText(out, item);
  out.newLine();
}

void WriteHeading(const ReportRun& run, const ChartHeadingLines& h) {
  OutputChannel out(run.report.channel);
  WriteLine(out, h.title);
  BlankLine(run);
  WriteLine(out, h.origin);
  WriteLine(out, h.scale);
  WriteLine(out, h.ruler);
}

// The drawing after the axis for a group's average a, in counts.
void AppendDrawing(std::string& line, const ReportRun& run, const ChartLayout& c, const GroupSum& g) {
  const DataSet& d = run.data;
  const AnalysisResults& results = run.analysis;
  const char point = static_cast<char>(run.report.chartPointChar);
  const char bar = static_cast<char>(run.report.chartBarChar);
  const bool points = results.pointChart;
  if (g.count == 0) {  // no usable reading in the group
    line += " []";
    return;
  }
  double a = static_cast<double>(g.sum) / g.count;
  if (d.customChartScale && a != 0) {
    if (a < c.countsPerChar + results.chartLowCounts) {
      a = 0.5;  // below the range: the first position
    } else if (a > results.chartLowCounts + c.chartTopCounts) {
      a = c.chartTopCounts + 1;  // above the range: one past its end
    } else if (a > 0) {
      a -= results.chartLowCounts;
    } else {
      a += results.chartLowCounts;
    }
  }
  if (a == 0) return;  // the axis alone
  if (a < 1) {
    line += points ? point : bar;
    return;
  }
  const int q = static_cast<int>(std::floor(a / c.countsPerChar));
  if (points) {
    line.append(static_cast<std::size_t>(q), ' ');
    line += point;
  } else {
    line.append(static_cast<std::size_t>(q) + 1, bar);
  }
}

}  // namespace

void PrintChart(const ReportRun& run) {
  ReportState& r = run.report;
  OutputChannel out(r.channel);
  const DataSet& d = run.data;
  const RangeSelection& range = run.range;
  const int last = SpanLastIndex(range.windowEnd, d.lastReadingIndex);
  const double period = NearestWhole(range.period) < 1 ? 1.0 : range.period;
  ReserveSpanPage(run, 5, 1);
  // The heading lines, as wide as the rows, end by their own line ends too.
  const OutputChannel::RowWidth rowWidth(out);
  StartHeading(run);
  if (!d.customChartScale) run.analysis.chartLowValue = d.offsetValue;
  const ChartLayout c = LayoutOf(run);
  const ChartHeadingLines heading = HeadingLines(run, c);
  WriteHeading(run, heading);
  const std::string axis = c.plainRuler ? "|" : "\xB3";

  ReadingGroups groups(d.readings, static_cast<int>(NearestWhole(range.windowStart)), last,
                       GroupSize(range.period), d.overRangeCount, d.offsetCounts, true);
  std::string line;
  for (;;) {
    const float ticks = static_cast<float>((groups.index() + period) * d.intervalTicks);
    line.assign(static_cast<std::size_t>(c.chartLeft), ' ');
    line += FormatDuration(d, ticks).shortDurationText;
    line += "  ";
    line += axis;
    AppendDrawing(line, run, c, groups.next());
    // Numbers and the printer setup's point and bar characters only: they go out as they are.
    out.text(line);
    out.newLine();
    if (groups.done()) break;
    ReservePageLines(run, 1, 0);
    if (r.outputAborted) break;
    if (r.pageEjected || r.screenPaused) {
      StartHeading(run);
      WriteHeading(run, heading);
    }
  }
}

}  // namespace qm

/*
 * Draws one or more data sets into a single picture with PLplot. WritePlot checks its input, turns
 * each series into a curve in seconds, and has FrameOf fit one shared frame around all the curves
 * before the stream is opened. The drawing helpers then divide times by the frame's scale, so
 * points, marks and axis use the same unit. PLplot keeps colour, pen width and character height as
 * current state, so the order of the calls matters and the mark helpers put back what they change.
 */
#include "qmdata/plot_output.h"

#include <plplot.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "config/textforms.h"
#include "platform/cp437.h"
#include "platform/linux/writable_path.h"
#include "qmdata/plot_curves.h"
#include "qmdata/plot_stream.h"

namespace qmdata {
namespace {

// Colour map 0: the page, the axes, the grid, then one colour a series.
constexpr int kPage = 0, kInk = 1, kGrid = 2, kFirstSeries = 3;
constexpr std::array<std::array<int, 3>, 8> kSeriesColours{{
    {31, 119, 180}, {214, 39, 40}, {44, 160, 44}, {255, 127, 14},
    {148, 103, 189}, {140, 86, 75}, {227, 119, 194}, {23, 190, 207},
}};
// Over-range marks closer than this share one mark: a picture shows no more.
constexpr int kMarkPositions = 1600;
// Character heights against PLplot's default: the texts, and the over-range marks.
constexpr double kTextScale = 0.8, kMarkScale = 0.5;

// Colours repeat after the last one: series 0 uses map entry 3, series 7 entry 10, and series 8
// entry 3 again.
PLINT SeriesColour(std::size_t i) { return kFirstSeries + static_cast<PLINT>(i % kSeriesColours.size()); }

// PLplot reads '#' as the start of a text command; a doubled one is the character.
std::string PlotText(std::string_view utf8) {
  std::string out;
  for (const char c : utf8) {
    out += c;
    if (c == '#') out += '#';
  }
  return out;
}

std::string Trimmed(std::string_view t) {
  const auto first = t.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(t.substr(first, t.find_last_not_of(' ') - first + 1));
}

std::string TitleOf(const std::vector<PlotSeries>& series, const PlotOptions& options) {
  // A title from the options wins. Otherwise the first series alone supplies it, from its
  // non-blank identification texts joined by " / ", or from its data set name when all three are
  // blank.
  if (!options.title.empty()) return options.title;
  const qm::DataSet& d = *series.front().data;
  std::string title;
  for (const std::string* text : {&d.idText1, &d.idText2, &d.idText3}) {
    const std::string t = Trimmed(qm::Cp437ToUtf8(*text));
    if (t.empty()) continue;
    if (!title.empty()) title += " / ";
    title += t;
  }
  return title.empty() ? qm::Cp437ToUtf8(d.dataSetName) : title;
}

std::string QuantityLabel(const qm::DataSet& d) {
  std::string name = Trimmed(qm::Cp437ToUtf8(d.currentTypeName));
  const std::string unit = Trimmed(qm::Cp437ToUtf8(d.currentTypeUnit));
  if (name.empty()) name = "value";
  return unit.empty() ? name : name + " (" + unit + ")";
}

struct Span {
  // Starts inside out, so the first finite value sets both ends and a span that took none reports
  // itself empty. NaN gaps are skipped and do not disturb the range.
  double low = std::numeric_limits<double>::infinity();
  double high = -std::numeric_limits<double>::infinity();
  void take(double v) {
    if (!std::isfinite(v)) return;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  bool empty() const { return low > high; }
};

struct Frame {
  Span x, y;
  double xScale = 1;  // seconds a unit of the x axis
  bool wallClock = false;
};

Frame FrameOf(const std::vector<PlotSeries>& series, const std::vector<SeriesCurve>& curves, bool wallClock) {
  Frame f;
  f.wallClock = wallClock;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const SeriesCurve& c = curves[i];
    for (const double x : c.points.x) f.x.take(x);
    for (const double y : c.points.y) f.y.take(y);
    // Window averages come from the single readings, so beside an averaged curve they can lie
    // outside its points and need their own say in the range.
    for (const WindowMark& m : c.windowMarks) f.y.take(m.value);
    f.x.take(series[i].firstReadingTime.value_or(0));
  }
  if (f.x.empty()) f.x = {0, 1};
  // Later steps divide by the width of the frame, so it must not be zero.
  if (f.x.high == f.x.low) f.x.high = f.x.low + 1;
  if (!wallClock) {
    // The unit is chosen while the span is still in seconds: 7200 s picks hours, and a range of 0
    // to 7200 becomes 0 to 2.
    f.xScale = ElapsedUnitFor(f.x.high - f.x.low).seconds;
    f.x.low /= f.xScale;
    f.x.high /= f.xScale;
  }
  if (f.y.empty()) f.y = {0, 1};
  if (f.y.high == f.y.low) {
    // A flat line still needs some height. A constant 5 gets the minimum pad of 1 and a range of 4
    // to 6; a constant 100 gets 5 and a range of 95 to 105.
    const double pad = std::max(std::abs(f.y.low) * 0.05, 1.0);
    f.y.low -= pad;
    f.y.high += pad;
  }
  // Room above the line for the over-range marks and the window's labels.
  const double h = f.y.high - f.y.low;
  // The height was taken before either end moves, so both margins are shares of the data's own
  // range: 0 to 10 becomes -0.6 to 11.2.
  f.y.low -= 0.06 * h;
  f.y.high += 0.12 * h;
  return f;
}

// The line in runs between gaps; a usable reading alone between two gaps is a dot.
void DrawLine(const CurvePoints& p, double xScale) {
  std::vector<PLFLT> x, y, dotX, dotY;
  const auto flush = [&] {
    // A line needs two points, so a run of one is set aside and drawn with the other dots at the
    // end.
    if (x.size() > 1) {
      plline(static_cast<PLINT>(x.size()), x.data(), y.data());
    } else if (x.size() == 1) {
      dotX.push_back(x[0]);
      dotY.push_back(y[0]);
    }
    x.clear();
    y.clear();
  };
  for (std::size_t i = 0; i < p.x.size(); ++i) {
    if (std::isnan(p.y[i])) {
      flush();
      continue;
    }
    x.push_back(p.x[i] / xScale);
    y.push_back(p.y[i]);
  }
  // Draws the last run, which no gap has closed.
  flush();
  if (!dotX.empty()) plstring(static_cast<PLINT>(dotX.size()), dotX.data(), dotY.data(), "•");
}

void DrawOverRange(const std::vector<double>& moments, const Frame& f) {
  if (moments.empty()) return;
  std::vector<PLFLT> x, y;
  const double width = f.x.high - f.x.low;
  // A value no real position takes, so the first mark is always drawn.
  long lastPosition = std::numeric_limits<long>::min();
  for (const double m : moments) {
    const double at = m / f.xScale;
    const long position = std::lround((at - f.x.low) / width * kMarkPositions);
    // The moments rise with the reading index, so comparing with the last position is enough to
    // catch neighbours. Over a frame of 16000 s one position covers 10 s, and readings closer than
    // that mostly share a mark.
    if (position == lastPosition) continue;
    lastPosition = position;
    x.push_back(at);
    y.push_back(f.y.high - 0.03 * (f.y.high - f.y.low));
  }
  plschr(0, kMarkScale);
  plstring(static_cast<PLINT>(x.size()), x.data(), y.data(), "▼");
  // Back to the text height, or the labels and legend drawn afterwards would come out at the size
  // of the marks.
  plschr(0, kTextScale);
}

void DrawWindowMarks(const std::vector<WindowMark>& marks, const qm::DataSet& d, const Frame& f) {
  const double lift = 0.025 * (f.y.high - f.y.low);
  for (const WindowMark& m : marks) {
    std::array<PLFLT, 2> x{m.startX / f.xScale, m.endX / f.xScale}, y{m.value, m.value};
    plwidth(6);
    plline(2, x.data(), y.data());
    plwidth(1);
    const std::string label = (m.highest ? "max " : "min ") + Trimmed(qm::PictureForm(d.readingFormat, m.value));
    // Centred over the window, but held inside the frame near either end.
    const double centre = (x[0] + x[1]) / 2, share = (centre - f.x.low) / (f.x.high - f.x.low);
    // Near the left edge the label starts at the window's start, near the right edge it ends at
    // the window's end. A centre at 10% of the frame is therefore left-aligned, and one at 50% is
    // centred.
    const double at = share < 0.15 ? x[0] : share > 0.85 ? x[1] : centre;
    const double just = share < 0.15 ? 0 : share > 0.85 ? 1 : 0.5;
    // Above the highest window's line, below the lowest's unless that leaves the frame.
    const double below = m.value - 1.6 * lift;
    // In a frame from 0 to 100 the lift is 2.5. A lowest window at 10 puts its label at 6, but one
    // at 5 would put it at 1, under the limit of 1.25, so that label goes above the line at 7.5.
    const double labelY = m.highest || below < f.y.low + 0.5 * lift ? m.value + lift : below;
    plptex(at, labelY, 1, 0, just, PlotText(label).c_str());
  }
}

void DrawLegend(const std::vector<PlotSeries>& series) {
  const auto n = series.size();
  std::vector<std::string> labels;
  std::vector<PLCHAR_VECTOR> texts;
  std::vector<PLINT> opts(n, PL_LEGEND_LINE), colours, styles(n, 1), ink(n, kInk);
  std::vector<PLFLT> widths(n, 2);
  for (std::size_t i = 0; i < n; ++i) {
    labels.push_back(PlotText(series[i].label));
    colours.push_back(SeriesColour(i));
  }
  // The pointers are taken once the list of labels is complete. Taken in the loop above, they
  // could dangle when the vector grows and moves its strings.
  for (const std::string& l : labels) texts.push_back(l.c_str());
  PLFLT width = 0, height = 0;
  // Each entry is a plain line, so the arrays for colour boxes and symbols are passed as null.
  pllegend(&width, &height, PL_LEGEND_BACKGROUND | PL_LEGEND_BOUNDING_BOX,
           PL_POSITION_RIGHT | PL_POSITION_TOP | PL_POSITION_INSIDE, 0.01, 0.06, 0.05, kPage, kInk, 1, 0, 0,
           static_cast<PLINT>(n), opts.data(), 1.0, 0.75, 1.8, 0, ink.data(), texts.data(), nullptr, nullptr, nullptr,
           nullptr, colours.data(), styles.data(), widths.data(), nullptr, nullptr, nullptr, nullptr);
}

void DrawAxes(const Frame& f, const std::string& title, const std::string& quantity) {
  plwind(f.x.low, f.x.high, f.y.low, f.y.high);
  std::string xLabel;
  std::string xOptions = "bcnst";
  if (f.wallClock) {
    // The times are the file's civil clock: PLplot's time axis counts them as
    // UTC seconds and shifts them by no zone.
    const double span = f.x.high - f.x.low;
    // The format must be set before plbox draws the labels; the "d" option makes PLplot read the
    // axis values as times.
    pltimefmt(ClockFormatFor(span));
    xOptions += "d";
    PLINT year = 0, month = 0, day = 0, hour = 0, minute = 0;
    PLFLT second = 0;
    plbtime(&year, &month, &day, &hour, &minute, &second, f.x.low);
    char date[40];
    // PLplot counts months from 0, so January needs the 1 added. The date is that of the frame's
    // left edge.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", static_cast<int>(year), static_cast<int>(month) + 1,
                  static_cast<int>(day));
    xLabel = std::string("time from ") + date;
  } else {
    // The frame is already in axis units, so it is scaled back to seconds to arrive at the unit
    // FrameOf chose: 2 h times 3600 gives 7200 s and "h" again.
    xLabel = std::string("elapsed (") + ElapsedUnitFor((f.x.high - f.x.low) * f.xScale).name + ")";
  }
  plcol0(kGrid);
  // The grid goes first so that the axes are drawn over it. It takes the time option too, which
  // keeps its lines on the ticks of the axis.
  plbox(f.wallClock ? "gd" : "g", 0, 0, "g", 0, 0);
  plcol0(kInk);
  plbox(xOptions.c_str(), 0, 0, "bcnstv", 0, 0);
  pllab(xLabel.c_str(), PlotText(quantity).c_str(), PlotText(title).c_str());
}

void SetColours() {
  // The map is sized before its entries are set: three fixed colours and eight for the series make
  // 11.
  plscmap0n(static_cast<PLINT>(kFirstSeries + kSeriesColours.size()));
  plscol0(kPage, 255, 255, 255);
  plscol0(kInk, 0, 0, 0);
  plscol0(kGrid, 220, 220, 220);
  for (std::size_t i = 0; i < kSeriesColours.size(); ++i)
    plscol0(SeriesColour(i), kSeriesColours[i][0], kSeriesColours[i][1], kSeriesColours[i][2]);
}

// About 1600 x 900 pixels on a PNG; the same 10 x 5.625 inch page as a vector picture.
PageSize PageOf(PlotFormat format) {
  if (format == PlotFormat::Png) return {1600, 900, 160};
  return {720, 405, 72};
}

}  // namespace

void WritePlot(const std::vector<PlotSeries>& series, const PlotOptions& options, const std::string& path) {
  if (series.empty()) throw PlotError("nothing to plot");
  for (const PlotSeries& s : series)
    if (s.data == nullptr || s.data->readingCount < 1) throw PlotError(s.label + ": no readings to plot");
  if (const auto why = qm::host::WhyNotWritable(path)) throw PlotError(path + ": " + *why);

  // One series without a start time is enough to rule out the clock axis; every curve then starts
  // from origin 0.
  const bool wallClock =
      std::all_of(series.begin(), series.end(), [](const PlotSeries& s) { return s.firstReadingTime.has_value(); });
  std::vector<SeriesCurve> curves;
  for (const PlotSeries& s : series) {
    const qm::DataSet& d = *s.data;
    const double origin = wallClock ? *s.firstReadingTime : 0;
    SeriesCurve c = options.averagePeriod ? AveragedCurve(d, PeriodReadings(d, *options.averagePeriod), origin)
                                          : ReadingCurve(d, origin);
    // The window runs over the single readings even when the line shows averages.
    if (options.window) c.windowMarks = WindowMarks(d, *options.window, origin);
    curves.push_back(std::move(c));
  }
  const Frame frame = FrameOf(series, curves, wallClock);

  // Opened after all curves are computed, so a refused period or window throws before any drawing
  // starts.
  PlotStream stream(options.format, path, PageOf(options.format));
  SetColours();
  pladv(0);
  plschr(0, kTextScale);
  plvpor(0.09, 0.97, 0.11, 0.92);
  DrawAxes(frame, TitleOf(series, options), QuantityLabel(*series.front().data));
  // Curves and series share their index, which ties each curve to its colour, its data set and its
  // legend entry.
  for (std::size_t i = 0; i < curves.size(); ++i) {
    plcol0(SeriesColour(i));
    plwidth(2);
    DrawLine(curves[i].points, frame.xScale);
    plwidth(1);
    DrawOverRange(curves[i].overRangeX, frame);
    DrawWindowMarks(curves[i].windowMarks, *series[i].data, frame);
  }
  if (series.size() > 1) DrawLegend(series);
  stream.finish();
}

}  // namespace qmdata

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
constexpr const char* kOverRangeMark = "▼";
// The width of a legend entry's line, as a share of the frame's.
constexpr double kLegendLine = 0.04;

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

// UTF-8 characters, for the room a text takes.
std::size_t Characters(std::string_view utf8) {
  return static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string IdTextsOf(const qm::DataSet& d) {
  std::string texts;
  for (const std::string* text : {&d.idText1, &d.idText2, &d.idText3}) {
    const std::string t = Trimmed(qm::Cp437ToUtf8(*text));
    if (t.empty()) continue;
    if (!texts.empty()) texts += " / ";
    texts += t;
  }
  return texts;
}

// The title's lines: the given title, or every file's identification texts
// (once when all files share them), as many a line as fit in `width` characters.
std::vector<std::string> TitleLines(const std::vector<PlotSeries>& series, const PlotOptions& options,
                                    std::size_t width) {
  if (!options.title.empty()) return {options.title};
  std::vector<std::string> texts;
  for (const PlotSeries& s : series) texts.push_back(IdTextsOf(*s.data));
  if (std::all_of(texts.begin(), texts.end(), [&](const std::string& t) { return t == texts.front(); })) {
    if (!texts.front().empty()) return {texts.front()};
    return {Trimmed(qm::Cp437ToUtf8(series.front().data->dataSetName))};
  }
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < series.size(); ++i) {
    if (texts[i].empty()) continue;
    const std::string part = series[i].label + ": " + texts[i];
    if (!lines.back().empty() && Characters(lines.back()) + 7 + Characters(part) > width) lines.emplace_back();
    lines.back() += (lines.back().empty() ? "" : "   |   ") + part;
  }
  return lines;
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

// The time axis all series share.
struct TimeAxis {
  Span x;
  double xScale = 1;  // seconds a unit of the axis
  bool wallClock = false;
};

// The value axis of one unit and the series drawn against it.
struct ValueAxis {
  std::string key;  // the unit, or the quantity of series without one
  std::vector<std::string> quantities;
  std::string unit;
  std::vector<std::size_t> members;
  Span y;

  std::string label() const {
    std::string names;
    for (const std::string& q : quantities) names += (names.empty() ? "" : ", ") + q;
    if (names.empty()) names = "value";
    return unit.empty() ? names : names + " (" + unit + ")";
  }
};

std::vector<ValueAxis> ValueAxesOf(const std::vector<PlotSeries>& series) {
  std::vector<ValueAxis> axes;
  for (std::size_t i = 0; i < series.size(); ++i) {
    const qm::DataSet& d = *series[i].data;
    const std::string quantity = Trimmed(qm::Cp437ToUtf8(d.currentTypeName));
    const std::string unit = Trimmed(qm::Cp437ToUtf8(d.currentTypeUnit));
    const std::string key = unit.empty() ? "\n" + quantity : unit;
    auto axis = std::find_if(axes.begin(), axes.end(), [&](const ValueAxis& a) { return a.key == key; });
    if (axis == axes.end()) axis = axes.insert(axes.end(), ValueAxis{key, {}, unit, {}, {}});
    auto& q = axis->quantities;
    if (!quantity.empty() && std::find(q.begin(), q.end(), quantity) == q.end()) q.push_back(quantity);
    axis->members.push_back(i);
  }
  return axes;
}

TimeAxis TimeAxisOf(const std::vector<PlotSeries>& series, const std::vector<SeriesCurve>& curves, bool wallClock) {
  TimeAxis t;
  t.wallClock = wallClock;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    for (const double x : curves[i].points.x) t.x.take(x);
    t.x.take(series[i].firstReadingTime.value_or(0));
  }
  if (t.x.empty()) t.x = {0, 1};
  if (t.x.high == t.x.low) t.x.high = t.x.low + 1;
  if (!wallClock) {
    t.xScale = ElapsedUnitFor(t.x.high - t.x.low).seconds;
    t.x.low /= t.xScale;
    t.x.high /= t.xScale;
  }
  return t;
}

Span ValueSpanOf(const ValueAxis& axis, const std::vector<SeriesCurve>& curves) {
  Span y;
  for (const std::size_t i : axis.members) {
    for (const double v : curves[i].points.y) y.take(v);
    for (const WindowMark& m : curves[i].windowMarks) y.take(m.value);
  }
  if (y.empty()) y = {0, 1};
  if (y.high == y.low) {
    const double pad = std::max(std::abs(y.low) * 0.05, 1.0);
    y.low -= pad;
    y.high += pad;
  }
  return y;
}

// A value axis's span on a frame of `frameLines` text lines: the readings
// with room above them for the over-range marks and the window's labels,
// below them for the lowest window's label.
struct ValueFrame {
  Span v;
  double line = 0;  // a text line's height in the axis's units
};

ValueFrame ValueFrameOf(const Span& readings, double frameLines, bool windowLabels) {
  const double above = windowLabels ? 2.8 : 1.4, below = windowLabels ? 1.8 : 0.6;
  // A frame too low for them all keeps at least its middle half for the readings.
  const double share = std::min((above + below) / frameLines, 0.5);
  const double height = (readings.high - readings.low) / (1 - share);
  const double line = height * share / (above + below);
  return {{readings.low - below * line, readings.high + above * line}, line};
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

void DrawOverRange(const std::vector<double>& moments, const TimeAxis& t, const ValueFrame& f) {
  if (moments.empty()) return;
  std::vector<PLFLT> x, y;
  const double width = t.x.high - t.x.low;
  long lastPosition = std::numeric_limits<long>::min();
  for (const double m : moments) {
    const double at = m / t.xScale;
    const long position = std::lround((at - t.x.low) / width * kMarkPositions);
    if (position == lastPosition) continue;
    lastPosition = position;
    x.push_back(at);
    y.push_back(f.v.high - 0.7 * f.line);
  }
  plschr(0, kMarkScale);
  plstring(static_cast<PLINT>(x.size()), x.data(), y.data(), kOverRangeMark);
  plschr(0, kTextScale);
}

// The room taken in one frame by the window's lines and labels and the row of
// over-range marks, in shares of the frame's width and height.
class FrameSpace {
 public:
  struct Box {
    double x0, x1, y0, y1;
  };
  void take(const Box& b) { taken_.push_back(b); }
  bool free(const Box& b) const {
    return std::none_of(taken_.begin(), taken_.end(),
                        [&](const Box& t) { return b.x0 < t.x1 && t.x0 < b.x1 && b.y0 < t.y1 && t.y0 < b.y1; });
  }

 private:
  std::vector<Box> taken_;
};

double TimeShare(const TimeAxis& t, double x) { return (x / t.xScale - t.x.low) / (t.x.high - t.x.low); }
double ValueShare(const ValueFrame& f, double v) { return (v - f.v.low) / (f.v.high - f.v.low); }
double LineShare(const ValueFrame& f) { return f.line / (f.v.high - f.v.low); }

void TakeWindowLines(const std::vector<WindowMark>& marks, const TimeAxis& t, const ValueFrame& f, FrameSpace& space) {
  for (const WindowMark& m : marks) {
    const double y = ValueShare(f, m.value), half = 0.3 * LineShare(f);
    space.take({TimeShare(t, m.startX), TimeShare(t, m.endX), y - half, y + half});
  }
}

// Each window's line and its label, naming the window's length; `frameCharacters`: the characters across the frame.
void DrawWindowMarks(const std::vector<WindowMark>& marks, const qm::DataSet& d, int length, const TimeAxis& t,
                     const ValueFrame& f, double frameCharacters, FrameSpace& space) {
  const double line = LineShare(f);
  for (const WindowMark& m : marks) {
    std::array<PLFLT, 2> x{m.startX / t.xScale, m.endX / t.xScale}, y{m.value, m.value};
    plwidth(6);
    plline(2, x.data(), y.data());
    plwidth(1);
    const std::string label = (m.highest ? "max " : "min ") + Trimmed(qm::PictureForm(d.readingFormat, m.value)) +
                              " (" + std::to_string(length) + (length == 1 ? " reading)" : " readings)");
    // Centred over the window, but held inside the frame near either end.
    const double centre = (TimeShare(t, m.startX) + TimeShare(t, m.endX)) / 2;
    const double just = centre < 0.15 ? 0 : centre > 0.85 ? 1 : 0.5;
    const double at = centre < 0.15 ? x[0] : centre > 0.85 ? x[1] : (x[0] + x[1]) / 2;
    const double width = static_cast<double>(Characters(label)) / frameCharacters;
    const double x0 = (at - t.x.low) / (t.x.high - t.x.low) - just * width;
    // Above the highest window's line, below the lowest's; a line further
    // out, or on the other side, where another label or line is in the way.
    const double side = m.highest ? 1 : -1;
    const auto box = [&](double lines) {
      const double c = ValueShare(f, m.value) + lines * line;
      return FrameSpace::Box{x0, x0 + width, c - 0.5 * line, c + 0.5 * line};
    };
    double chosen = 0.9 * side;
    for (const double lines : {0.9 * side, 1.9 * side, -0.9 * side, -1.9 * side}) {
      const FrameSpace::Box b = box(lines);
      if (b.y0 >= 0 && b.y1 <= 1 && space.free(b)) {
        chosen = lines;
        break;
      }
    }
    space.take(box(chosen));
    plptex(at, m.value + chosen * f.line, 1, 0, just, PlotText(label).c_str());
  }
}

struct LegendEntry {
  std::string text;
  PLINT colour;
  bool mark = false;  // the over-range mark, else a line
};

std::vector<LegendEntry> LegendOf(const std::vector<PlotSeries>& series, const std::vector<SeriesCurve>& curves,
                                  const std::vector<ValueAxis>& axes, const std::vector<double>& periods) {
  const bool overRange =
      std::any_of(curves.begin(), curves.end(), [](const SeriesCurve& c) { return !c.overRangeX.empty(); });
  // One file with nothing to explain needs no legend.
  if (series.size() == 1 && periods.empty() && !overRange) return {};
  std::vector<LegendEntry> entries(series.size());
  for (const ValueAxis& axis : axes) {
    for (const std::size_t i : axis.members) {
      std::string text = series[i].label;
      if (axes.size() > 1) text += " (" + (axis.unit.empty() ? axis.label() : axis.unit) + ")";
      if (!periods.empty()) text += ", averages of " + PeriodLabel(*series[i].data, periods[i]);
      entries[i] = {PlotText(text), SeriesColour(i)};
    }
  }
  if (overRange) entries.push_back({"over range", kInk, true});
  return entries;
}

// The page, a text line's height and a character's mean width, in millimetres.
struct TextRoom {
  double width = 0, height = 0, line = 0, character = 0;
};

TextRoom TextRoomNow() {
  PLFLT defaultHeight = 0, line = 0, xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  plgchr(&defaultHeight, &line);
  plgspa(&xMin, &xMax, &yMin, &yMax);
  return {xMax - xMin, yMax - yMin, line, 0.75 * line};
}

// The legend below the time axis's label, as many entries a row as fit.
void DrawLegend(const std::vector<LegendEntry>& entries, std::size_t columns, double below) {
  const auto n = entries.size();
  std::vector<PLCHAR_VECTOR> texts, symbols;
  std::vector<PLINT> opts, colours, styles(n, 1), ink(n, kInk), numbers(n, 1);
  std::vector<PLFLT> widths(n, 2), scales(n, kMarkScale / kTextScale);
  for (const LegendEntry& e : entries) {
    texts.push_back(e.text.c_str());
    symbols.push_back(kOverRangeMark);
    opts.push_back(e.mark ? PL_LEGEND_SYMBOL : PL_LEGEND_LINE);
    colours.push_back(e.colour);
  }
  const auto rows = static_cast<PLINT>((n + columns - 1) / columns);
  PLFLT width = 0, height = 0;
  pllegend(&width, &height, PL_LEGEND_ROW_MAJOR, PL_POSITION_BOTTOM | PL_POSITION_OUTSIDE, 0, below, kLegendLine, kPage,
           kInk, 1, rows, static_cast<PLINT>(columns), static_cast<PLINT>(n), opts.data(), 1.0, kTextScale, 1.6, 0,
           ink.data(), texts.data(), nullptr, nullptr, nullptr, nullptr, colours.data(), styles.data(),
           widths.data(), colours.data(), scales.data(), numbers.data(), symbols.data());
}

void DrawTimeAxis(const TimeAxis& t, bool numbered) {
  std::string options = numbered ? "bcnst" : "bcst";
  if (t.wallClock) {
    // The times are the file's civil clock: PLplot's time axis counts them as
    // UTC seconds and shifts them by no zone.
    pltimefmt(ClockFormatFor(t.x.high - t.x.low));
    options += "d";
  }
  plcol0(kInk);
  plbox(options.c_str(), 0, 0, "", 0, 0);
}

std::string TimeLabel(const TimeAxis& t) {
  if (!t.wallClock) return std::string("elapsed (") + ElapsedUnitFor((t.x.high - t.x.low) * t.xScale).name + ")";
  PLINT year = 0, month = 0, day = 0, hour = 0, minute = 0;
  PLFLT second = 0;
  plbtime(&year, &month, &day, &hour, &minute, &second, t.x.low);
  char date[40];
  std::snprintf(date, sizeof date, "%04d-%02d-%02d", static_cast<int>(year), static_cast<int>(month) + 1,
                static_cast<int>(day));
  return std::string("time from ") + date;
}

// A value axis on the left or the right of the current viewport, with its
// label clear of its numbers and made smaller where the frame is too low for it.
void DrawValueAxis(const ValueAxis& axis, bool right, PLINT labelColour, double frameMillimetres,
                   const TextRoom& room) {
  plcol0(kInk);
  plbox("", 0, 0, right ? "cmstv" : "bnstv", 0, 0);
  PLINT digitsMax = 0, digits = 0;
  plgyax(&digitsMax, &digits);
  const std::string label = PlotText(axis.label());
  const double fit = 0.95 * frameMillimetres / (static_cast<double>(Characters(label)) * room.character);
  const double scale = std::clamp(fit, 0.6, 1.0);
  plcol0(labelColour);
  plschr(0, kTextScale * scale);
  plmtex(right ? "r" : "l", (std::max(3.2, 0.62 * digits + 2.0)) / scale, 0.5, 0.5, label.c_str());
  plschr(0, kTextScale);
  plcol0(kInk);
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

  // The curves and the texts are made before the stream opens: a file that
  // does not fit fails with no picture begun.
  const bool wallClock =
      std::all_of(series.begin(), series.end(), [](const PlotSeries& s) { return s.firstReadingTime.has_value(); });
  std::vector<SeriesCurve> curves;
  std::vector<double> periods;
  for (const PlotSeries& s : series) {
    const qm::DataSet& d = *s.data;
    const double origin = wallClock ? *s.firstReadingTime : 0;
    SeriesCurve c;
    if (options.averagePeriod) {
      try {
        periods.push_back(PeriodReadings(d, *options.averagePeriod));
      } catch (const PlotError& e) {
        throw PlotError(s.label + ": " + e.what());
      }
      c = AveragedCurve(d, periods.back(), origin);
    } else {
      c = ReadingCurve(d, origin);
    }
    if (options.window) c.windowMarks = WindowMarks(d, *options.window, origin);
    curves.push_back(std::move(c));
  }
  const TimeAxis time = TimeAxisOf(series, curves, wallClock);
  std::vector<ValueAxis> axes = ValueAxesOf(series);
  for (ValueAxis& a : axes) a.y = ValueSpanOf(a, curves);
  const bool windowLabels =
      std::any_of(curves.begin(), curves.end(), [](const SeriesCurve& c) { return !c.windowMarks.empty(); });
  const std::vector<LegendEntry> legend = LegendOf(series, curves, axes, periods);
  // Two units share one frame, an axis on either side; more are stacked.
  const bool twoSided = axes.size() == 2;
  const std::size_t panels = twoSided ? 1 : axes.size();

  PlotStream stream(options.format, path, PageOf(options.format));
  SetColours();
  pladv(0);
  plschr(0, kTextScale);
  // The page's layout in shares of it: the frames between the title's lines
  // above and the time axis's label and the legend's rows below.
  const TextRoom room = TextRoomNow();
  const double line = room.line / room.height;
  const double left = 0.09, right = twoSided ? 0.91 : 0.97, width = right - left;
  std::size_t longest = 0;
  for (const LegendEntry& e : legend) longest = std::max(longest, Characters(e.text));
  // A legend column: its text, a gap and the column's separation of three
  // character heights (counted by PLplot against the page's height), and its line.
  const double entryWidth =
      static_cast<double>(longest) * room.character / room.width + 3 * line + kLegendLine * width;
  const double legendRoom = 2 * std::min(left + width / 2, 1 - left - width / 2) - 0.02;
  const std::size_t columns = std::clamp<std::size_t>(static_cast<std::size_t>(legendRoom / entryWidth), 1,
                                                      std::max<std::size_t>(legend.size(), 1));
  const std::size_t legendRows = (legend.size() + columns - 1) / columns;
  const std::vector<std::string> title =
      TitleLines(series, options, static_cast<std::size_t>(width * room.width / room.character));
  const double top = 1 - line * (1.2 + 1.5 * static_cast<double>(title.size()));
  const double bottom = line * (4.6 + (legendRows ? 0.4 + 1.6 * static_cast<double>(legendRows) : 0));
  const double gap = 1.2 * line;
  const double panelHeight = (top - bottom - gap * static_cast<double>(panels - 1)) / static_cast<double>(panels);
  if (panelHeight < 3 * line)
    throw PlotError(std::to_string(series.size()) + " files of " + std::to_string(axes.size()) +
                    " units are more than one picture shows");

  for (std::size_t p = 0; p < panels; ++p) {
    const double panelTop = top - static_cast<double>(p) * (panelHeight + gap);
    plvpor(left, right, panelTop - panelHeight, panelTop);
    const bool last = p + 1 == panels;
    const std::vector<std::size_t> shown = twoSided ? std::vector<std::size_t>{0, 1} : std::vector<std::size_t>{p};
    std::vector<ValueFrame> frames;
    FrameSpace space;
    // The marks' row along the top, and every window's line before any label is placed.
    space.take({0, 1, 1 - 1.2 * line / panelHeight, 1});
    for (const std::size_t a : shown) {
      frames.push_back(ValueFrameOf(axes[a].y, panelHeight / line, windowLabels));
      for (const std::size_t i : axes[a].members) TakeWindowLines(curves[i].windowMarks, time, frames.back(), space);
    }
    for (std::size_t k = 0; k < shown.size(); ++k) {
      const ValueAxis& axis = axes[shown[k]];
      const ValueFrame& frame = frames[k];
      plwind(time.x.low, time.x.high, frame.v.low, frame.v.high);
      if (k == 0) {
        plcol0(kGrid);
        plbox(time.wallClock ? "gd" : "g", 0, 0, "g", 0, 0);
        DrawTimeAxis(time, last);
      }
      // Beside a second axis, each label takes the colour of its line when it has one.
      const PLINT labelColour = twoSided && axis.members.size() == 1 ? SeriesColour(axis.members.front()) : kInk;
      DrawValueAxis(axis, k == 1, labelColour, panelHeight * room.height, room);
      for (const std::size_t i : axis.members) {
        plcol0(SeriesColour(i));
        plwidth(2);
        DrawLine(curves[i].points, time.xScale);
        plwidth(1);
        DrawOverRange(curves[i].overRangeX, time, frame);
        DrawWindowMarks(curves[i].windowMarks, *series[i].data, options.window.value_or(0), time, frame,
                        width * room.width / room.character, space);
      }
    }
    plcol0(kInk);
    if (p == 0)
      for (std::size_t l = 0; l < title.size(); ++l)
        plmtex("t", 1.2 + 1.5 * static_cast<double>(title.size() - 1 - l), 0.5, 0.5, PlotText(title[l]).c_str());
    if (last) {
      plmtex("b", 3.2, 0.5, 0.5, TimeLabel(time).c_str());
      if (!legend.empty()) DrawLegend(legend, columns, 4.4 * line / panelHeight);
    }
  }
  stream.finish();
}

}  // namespace qmdata

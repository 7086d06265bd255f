/*
 * Computes a plot's curves from a data set, and reads the averaging period a user types. A typed
 * period is parsed, then turned by PeriodReadings into a count of that data set's readings, which
 * AveragedCurve and PeriodLabel take. Curves and window marks place reading i at origin + i x
 * IntervalSeconds, so they line up on one time axis. Unusable values stay in the curve as NaN, and
 * over-range moments are listed apart from the points. Nothing is kept between calls.
 */
#include "qmdata/plot_curves.h"

#include <array>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>
#include <string_view>
#include <utility>

#include "config/textforms.h"
#include "data/analyses.h"
#include "data/elapsed_time.h"
#include "data/group_averages.h"
#include "data/over_range_rule.h"
#include "data/reading_pictures.h"
#include "platform/runtime_error.h"
#include "qmdata/plot_output.h"

namespace qmdata {
namespace {

// NaN compares unequal even to itself, so code that looks for gaps must use std::isnan.
constexpr double kGap = std::numeric_limits<double>::quiet_NaN();

// Tests each raw count less the offset against the over-range count, independently of which
// readings the curve keeps.
std::vector<double> OverRangeMoments(const qm::DataSet& d, double origin, double interval) {
  std::vector<double> x;
  for (int i = 0; i <= d.lastReadingIndex; ++i)
    if (d.readings[static_cast<std::size_t>(i)] - d.offsetCounts == d.overRangeCount) x.push_back(origin + i * interval);
  return x;
}

// The three parts of the table's form, or the seconds of the form with a unit.
struct TypedPeriod {
  std::array<double, 3> parts{};
  // Set only for the form with a unit, so its presence tells which form was typed.
  std::optional<double> seconds;
};

// The first character that is not a digit picks the form: a letter after digits means a unit, so
// "10min" gives 600 seconds, while the colon in "0:1:0" leads to the three parts.
std::optional<TypedPeriod> ParsePeriod(const std::string& text) {
  static constexpr std::pair<std::string_view, double> kUnits[] = {{"s", 1}, {"min", 60}, {"h", 3600}, {"d", 86400}};
  const auto digits = text.find_first_not_of("0123456789");
  if (digits != std::string::npos && digits > 0 && std::isalpha(static_cast<unsigned char>(text[digits]))) {
    double count = 0;
    if (std::from_chars(text.data(), text.data() + digits, count).ec != std::errc()) return std::nullopt;
    // All the text after the digits must equal a unit, so "10m" is refused.
    for (const auto& [unit, seconds] : kUnits)
      if (std::string_view(text).substr(digits) == unit) return TypedPeriod{{}, count * seconds};
    return std::nullopt;
  }
  TypedPeriod p;
  std::size_t position = 0;
  bool formatError = false;
  for (double& part : p.parts) part = qm::ParseTimePart(text, position, formatError);
  // Text left over after the third part is an error too.
  if (formatError || position < text.size()) return std::nullopt;
  return p;
}

}  // namespace

double IntervalSeconds(const qm::DataSet& d) {
  // The ticks come first because they can express fractions of a second; the test also keeps a
  // zero rate out of the division.
  if (d.ticksPerSecond > 0) return static_cast<double>(d.intervalTicks) / d.ticksPerSecond;
  return d.intervalSeconds;
}

SeriesCurve ReadingCurve(const qm::DataSet& d, double origin) {
  const double interval = IntervalSeconds(d);
  SeriesCurve c;
  // A last index of -1 gives an empty curve.
  const auto n = static_cast<std::size_t>(d.lastReadingIndex + 1);
  c.points.x.resize(n);
  c.points.y.resize(n);
  qm::OverRangeRule rule(d.overRangeCount, d.offsetCounts);
  for (std::size_t i = 0; i < n; ++i) {
    const int reading = d.readings[i];
    c.points.x[i] = origin + static_cast<double>(i) * interval;
    // A reading left out still keeps its x, so x and y stay the same length and the line breaks
    // there.
    c.points.y[i] = rule.keeps(reading) ? qm::AverageValue(reading, 1, d.unitsPerCount) : kGap;
  }
  c.overRangeX = OverRangeMoments(d, origin, interval);
  return c;
}

std::optional<std::string> PeriodFormFault(const std::string& periodText) {
  const auto p = ParsePeriod(periodText);
  if (!p) return "not a time such as 0:1:0 or 10min";
  if (p->seconds ? *p->seconds == 0 : p->parts == std::array<double, 3>{}) return "no time";
  return std::nullopt;
}

double PeriodReadings(const qm::DataSet& d, const std::string& periodText) {
  // Throws on every call, so the code after a refused check is not reached; the dereference of
  // ParsePeriod below relies on this.
  const auto refuse = [&](const std::string& why) { throw PlotError("average period \"" + periodText + "\": " + why); };
  if (const auto fault = PeriodFormFault(periodText)) refuse(*fault);
  const TypedPeriod p = *ParsePeriod(periodText);
  const char* const tooShort = "the data set's interval is below half a second";
  double period = 0;
  if (p.seconds) {
    // Counted in the interval's whole seconds, as the table's form is.
    if (d.intervalSeconds <= 0) refuse(tooShort);
    // "10min" at an interval of 60 seconds is 600 / 60 = 10 readings.
    period = *p.seconds / d.intervalSeconds;
  } else {
    try {
      period = qm::TimeToIndex(d, p.parts[0], p.parts[1], p.parts[2]);
    } catch (const qm::RunTimeError&) {
      // Turned into a PlotError, so that callers have one exception type to catch for a bad
      // period.
      refuse(tooShort);
    }
  }
  if (period > d.readingCount) refuse("longer than the data set");
  if (period <= 0) refuse("no time");
  if (!qm::IsWholeIntervalPeriod(d, period))
    refuse("not a whole number of intervals of " + std::to_string(d.intervalInUnit) + " " + d.intervalUnitLabel);
  return period;
}

std::string PeriodLabel(const qm::DataSet& d, double period) {
  try {
    const std::string text = qm::FormatDuration(d, static_cast<float>(period * d.intervalTicks)).shortDurationText;
    return text.substr(text.find_first_not_of(' ')) + " " + d.shortDurationHeading;
  } catch (const qm::RunTimeError&) {
    // No ticks a second to count the time in: the readings say it.
    return std::to_string(static_cast<long long>(period)) + " readings";
  }
}

SeriesCurve AveragedCurve(const qm::DataSet& d, double period, double origin) {
  const double interval = IntervalSeconds(d);
  SeriesCurve c;
  qm::ReadingGroups groups(d.readings, 0, d.lastReadingIndex, qm::GroupSize(period), d.overRangeCount,
                           d.offsetCounts, false);
  // Each pass takes one group and adds one point, even for a group with nothing usable.
  while (!groups.done()) {
    // The table writes a group at the end of its period.
    const double x = origin + (groups.index() + period) * interval;
    // Must follow the line for x, which needs index() while it still stands at this group's start.
    // With index 0, a period of 10 and 60 seconds, x is origin + 600.
    const qm::GroupSum g = groups.next();
    c.points.x.push_back(x);
    // An empty group becomes a gap before its zero count can reach the average.
    c.points.y.push_back(g.count == 0 ? kGap : qm::AverageValue(static_cast<double>(g.sum), g.count, d.unitsPerCount));
  }
  c.overRangeX = OverRangeMoments(d, origin, interval);
  return c;
}

std::vector<WindowMark> WindowMarks(const qm::DataSet& d, int length, double origin) {
  if (length < 1) throw PlotError("a moving window of " + std::to_string(length) + " readings: at least 1 is needed");
  // Both length checks come before the search, which therefore gets a window of 1 to readingCount
  // readings.
  if (length > d.readingCount)
    throw PlotError("a moving window of " + std::to_string(length) + " readings is longer than " + d.dataSetName +
                    " with its " + std::to_string(d.readingCount) + " readings");
  const qm::WindowExtremes w = qm::MovingWindowExtremesOf(d, length, 0, d.lastReadingIndex);
  if (!w.anyValid) return {};
  const double interval = IntervalSeconds(d);
  // `end` is one past the window's last reading: length 3 and end 5 cover readings 2 to 4, from
  // 120 to 300 seconds at a 60-second interval.
  const auto mark = [&](int end, double value, bool highest) {
    return WindowMark{origin + (end - length) * interval, origin + end * interval, value, highest};
  };
  return {mark(w.maxEnd, w.maxAverage, true), mark(w.minEnd, w.minAverage, false)};
}

// Each larger unit starts at two of itself: 119 seconds stay in seconds, 120 become 2 min.
ElapsedUnit ElapsedUnitFor(double spanSeconds) {
  if (spanSeconds < 120) return {"s", 1};
  if (spanSeconds < 2 * 3600) return {"min", 60};
  if (spanSeconds < 2 * 86400) return {"h", 3600};
  return {"d", 86400};
}

// From two days on the labels carry the date, since clock times alone would repeat; from twenty
// days the date stands alone.
const char* ClockFormatFor(double spanSeconds) {
  if (spanSeconds < 600) return "%H:%M:%S";
  if (spanSeconds < 2 * 86400) return "%H:%M";
  if (spanSeconds < 20 * 86400) return "%m-%d %H:%M";
  return "%Y-%m-%d";
}

}  // namespace qmdata

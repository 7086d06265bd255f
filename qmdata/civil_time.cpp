/*
 * Turns date and time texts into seconds counted from 1970-01-01, prints such seconds as ISO 8601,
 * and moves between the local clock and UTC. The parsers advance a position with Digits and Char,
 * then Moment checks the calendar and adds up the seconds; printing goes back through
 * CivilFromDays. Malformed text and impossible dates give nullopt, not an exception. Nothing is
 * kept between calls, and the zone's offset is asked of the host for each moment.
 */
#include "qmdata/civil_time.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/linux/linux_clock.h"

namespace qmdata {
namespace {

// Days from 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // January and February count to the year before, which puts the leap day last: 2024-02-29
  // becomes year 2023, day 365 counted from 1 March.
  y -= m <= 2;
  // Truncating division would put year -1 in era 0; taking off 399 first gives era -1 and yoe 399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. From 0000-03-01 to 1970-01-01 there are 719468, so the
  // latter comes out as 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, long long& y, unsigned& m, unsigned& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days, so that day 1460, the last of four years, stays in
  // year 3 (1459 / 365) instead of spilling into year 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = static_cast<long long>(yoe) + era * 400 + (m <= 2);
}

bool DaysInMonthHold(long long y, unsigned m, unsigned d) {
  static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12 || d < 1) return false;
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1u : 0u);
}

// A fixed count of digits at `pos`, moved past them.
bool Digits(std::string_view t, std::size_t& pos, std::size_t count, long long& out) {
  // On failure `pos` stays where it was but `out` may be partly filled, so callers use it only
  // after success.
  if (pos + count > t.size()) return false;
  out = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (t[i] < '0' || t[i] > '9') return false;
    out = out * 10 + (t[i] - '0');
  }
  pos += count;
  return true;
}

bool Char(std::string_view t, std::size_t& pos, char c) {
  if (pos >= t.size() || t[pos] != c) return false;
  ++pos;
  return true;
}

std::optional<double> Moment(long long y, long long mo, long long d, long long h, long long mi, double s) {
  // The clock fields come from Digits and cannot be negative, so only their upper ends are tested;
  // a leap second's 60 is refused.
  if (!DaysInMonthHold(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) || h > 23 || mi > 59 || s >= 60)
    return std::nullopt;
  return static_cast<double>(DaysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d))) * 86400 +
         static_cast<double>(h * 3600 + mi * 60) + s;
}

}  // namespace

namespace {

// "2026-12-20T08:00:00" from `p` on, moved past it.
std::optional<double> MomentAt(std::string_view t, std::size_t& p) {
  long long y, mo, d, h, mi, s;
  if (!Digits(t, p, 4, y) || !Char(t, p, '-') || !Digits(t, p, 2, mo) || !Char(t, p, '-') || !Digits(t, p, 2, d))
    return std::nullopt;
  if (!(Char(t, p, 'T') || Char(t, p, ' '))) return std::nullopt;
  if (!Digits(t, p, 2, h) || !Char(t, p, ':') || !Digits(t, p, 2, mi) || !Char(t, p, ':') || !Digits(t, p, 2, s))
    return std::nullopt;
  double fraction = 0;
  if (Char(t, p, '.')) {
    double scale = 0.1;
    const std::size_t start = p;
    for (; p < t.size() && t[p] >= '0' && t[p] <= '9'; ++p, scale /= 10) fraction += (t[p] - '0') * scale;
    if (p == start) return std::nullopt;
  }
  return Moment(y, mo, d, h, mi, static_cast<double>(s) + fraction);
}

}  // namespace

std::optional<double> ParseIsoMoment(std::string_view t) {
  std::size_t p = 0;
  const auto m = MomentAt(t, p);
  if (!m || p != t.size()) return std::nullopt;
  return m;
}

std::optional<GivenMoment> ParseGivenMoment(std::string_view t) {
  std::size_t p = 0;
  const auto m = MomentAt(t, p);
  if (!m) return std::nullopt;
  GivenMoment given{*m, std::nullopt};
  if (p == t.size()) return given;
  if (Char(t, p, 'Z') || Char(t, p, 'z')) {
    // Zero is a known offset, unlike none, which sends GivenMomentUtc to the local clock.
    given.offsetSeconds = 0;
  } else {
    const bool ahead = Char(t, p, '+');
    if (!ahead && !Char(t, p, '-')) return std::nullopt;
    long long h, mi;
    if (!Digits(t, p, 2, h) || !Char(t, p, ':') || !Digits(t, p, 2, mi) || h > 23 || mi > 59) return std::nullopt;
    given.offsetSeconds = (ahead ? 1 : -1) * (h * 3600 + mi * 60);
  }
  if (p != t.size()) return std::nullopt;
  return given;
}

std::optional<double> TransferMoment(std::string_view date, std::string_view time) {
  std::size_t p = 0, q = 0;
  long long y, mo, d, h, mi, s;
  if (!Digits(date, p, 2, mo) || !Char(date, p, '-') || !Digits(date, p, 2, d) || !Char(date, p, '-') ||
      !Digits(date, p, 4, y) || p != date.size())
    return std::nullopt;
  if (!Digits(time, q, 2, h) || !Char(time, q, ':') || !Digits(time, q, 2, mi) || !Char(time, q, ':') ||
      !Digits(time, q, 2, s) || q != time.size())
    return std::nullopt;
  return Moment(y, mo, d, h, mi, static_cast<double>(s));
}

std::string IsoMomentText(double seconds, bool fraction) {
  // Milliseconds, rounded once, so that 59.9996 s does not print as 60.000.
  const long long ms = std::llround(seconds * 1000);
  // Rounds down before 1970 too: -1 ms gives second -1 and a rest of 999 ms, so the printed
  // fraction is not negative.
  long long whole = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
  // Carried before the date is split off, so 59.6 s prints as second 00 of the next minute.
  if (!fraction && ms - whole * 1000 >= 500) ++whole;
  const long long days = whole >= 0 ? whole / 86400 : -((-whole + 86399) / 86400);
  const long long inDay = whole - days * 86400;
  long long y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  char text[48];
  int n = std::snprintf(text, sizeof text, "%04lld-%02u-%02uT%02lld:%02lld:%02lld", y, m, d, inDay / 3600,
                        inDay / 60 % 60, inDay % 60);
  if (fraction) n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ".%03lld", ms - whole * 1000);
  return std::string(text, static_cast<std::size_t>(n));
}

std::string LocalMomentText(double localSeconds, std::int64_t offsetSeconds, bool fraction) {
  // Offsets lie within a day.
  const int minutes = static_cast<int>(std::llabs(offsetSeconds) / 60 % (24 * 60));
  char offset[32];
  std::snprintf(offset, sizeof offset, "%c%02d:%02d", offsetSeconds < 0 ? '-' : '+', minutes / 60, minutes % 60);
  return IsoMomentText(localSeconds, fraction) + offset;
}

std::int64_t LocalOffsetAt(double utcSeconds) {
  // A moment of -0.5 belongs to second -1; a plain cast would give 0.
  return qm::host::LocalUtcOffsetAt(static_cast<std::int64_t>(std::floor(utcSeconds)));
}

std::optional<double> LocalToUtc(double localSeconds) {
  // The zone's offsets a day before and after: a clock change between them
  // gives two candidates, of which a time the clocks skip fits neither.
  const std::int64_t before = LocalOffsetAt(localSeconds - 86400), after = LocalOffsetAt(localSeconds + 86400);
  std::optional<double> first;
  for (const std::int64_t offset : {before, after}) {
    const double utc = localSeconds - static_cast<double>(offset);
    // With a step from +01:00 to +02:00 at 02:00, the time 02:30 gives 01:30 UTC (already +02:00)
    // and 00:30 UTC (still +01:00), so neither fits. When the clocks go back both fit, and the
    // smaller is the first pass.
    if (LocalOffsetAt(utc) == offset && (!first || utc < *first)) first = utc;
  }
  return first;
}

std::optional<double> GivenMomentUtc(const GivenMoment& m) {
  if (m.offsetSeconds) return m.civilSeconds - static_cast<double>(*m.offsetSeconds);
  return LocalToUtc(m.civilSeconds);
}

}  // namespace qmdata

/*
 * Keeps a settable clock as one stored number, the offset in seconds between the host's local time
 * and the program's. Readings go through now(), which adds the offset and splits the sum into
 * calendar fields; the texts are formatted from that. Setting a date or time rebuilds the whole
 * moment and stores its distance from the host clock, so the clock keeps running afterwards. The
 * conversions count plain days of 86400 seconds and know no time zone.
 */
#include "platform/program_clock.h"

#include <cstdio>

#include "platform/runtime_error.h"

namespace qm {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // Years start in March here, so January and February count with the year before and a leap day
  // falls at the very end.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Days since 1 March: 1 January has m + 9 = 10, and (1530 + 2) / 5 = 306.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

int daysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : days[month - 1];
}

}  // namespace

std::int64_t ProgramClock::toSeconds(const CivilTime& t) {
  return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

CivilTime ProgramClock::fromSeconds(std::int64_t s) {
  std::int64_t days = s / 86400;
  std::int64_t rem = s % 86400;
  // Division truncates towards zero, so -1 gives day 0 and remainder -1; this turns it into day
  // -1, second 86399, which is 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  days += 719468;
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const int y = static_cast<int>(yoe + era * 400 + (m <= 2));
  return CivilTime{y, m, d, static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60),
                   static_cast<int>(rem % 60)};
}

CivilTime ProgramClock::now() const { return fromSeconds(host_.localSeconds() + offset_); }

std::string ProgramClock::dateText() const {
  CivilTime t = now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", t.month, t.day, t.year);
  return buf;
}

std::string ProgramClock::timeText() const {
  CivilTime t = now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

void ProgramClock::setDate(int month, int day, int year) {
  // The month is tested before daysInMonth uses it as a table index.
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1 ||
      day > daysInMonth(year, month))
    throw RunTimeError(kRefusedRequest);
  CivilTime t = now();
  t.year = year;
  t.month = month;
  t.day = day;
  // Replaces the offset instead of adding to it, because t already includes the old one.
  offset_ = toSeconds(t) - host_.localSeconds();
}

void ProgramClock::setTime(int hour, int minute, int second) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    throw RunTimeError(kRefusedRequest);
  CivilTime t = now();
  t.hour = hour;
  t.minute = minute;
  t.second = second;
  offset_ = toSeconds(t) - host_.localSeconds();
}

}  // namespace qm

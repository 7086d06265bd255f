#pragma once
// The program's own clock: the host's local time plus an offset that setting
// the date or time moves. The host clock is never changed. Dates from
// 01-01-1980 to 12-31-2099 are accepted; anything else is refused (error 5).
#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace qm {

struct CivilTime {
  int year, month, day, hour, minute, second;
};

class ProgramClock {
 public:
  explicit ProgramClock(Clock& host) : host_(host) {}
  CivilTime now() const;
  std::string dateText() const;  // mm-dd-yyyy
  std::string timeText() const;  // hh:mm:ss
  // Set the date (keeping the time of day) or the time (keeping the date);
  // RunTimeError 5 for a value the clock does not accept.
  void setDate(int month, int day, int year);
  void setTime(int hour, int minute, int second);

  static std::int64_t toSeconds(const CivilTime& t);
  static CivilTime fromSeconds(std::int64_t s);

 private:
  Clock& host_;
  std::int64_t offset_ = 0;
};

}  // namespace qm

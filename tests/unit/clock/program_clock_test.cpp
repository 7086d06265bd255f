/*
 * Sets a clock that is layered over a host clock and checks that the host's time stays as it was
 * while the set clock moves on with it. The fake host stands still until a test changes `now`, so
 * the expected texts are exact.
 */
#include "platform/program_clock.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {

TEST(ProgramClock, SettingMovesOnlyTheProgramsOwnClock) {
  fake::FakeClock host;
  ProgramClock clock(host);
  const std::int64_t hostBefore = host.localSeconds();
  clock.setDate(2, 29, 2000);
  clock.setTime(23, 59, 59);
  EXPECT_EQ(clock.dateText(), "02-29-2000");
  EXPECT_EQ(clock.timeText(), "23:59:59");
  EXPECT_EQ(host.localSeconds(), hostBefore);
  // 2000 is divisible by 400 and so a leap year: one second after 23:59:59 on 29 February comes 1
  // March.
  host.now += std::chrono::milliseconds{1000};  // the clock keeps running across midnight
  EXPECT_EQ(clock.dateText(), "03-01-2000");
  EXPECT_EQ(clock.timeText(), "00:00:00");
}

TEST(ProgramClock, RefusesWhatTheClockCannotHold) {
  // Both ends of 1980 to 2099 are tried from either side. 29 February 2099 is inside that range
  // but refused, as 2099 is no leap year.
  struct Case { int m, d, y; bool ok; } cases[] = {
      {1, 1, 1980, true},  {12, 31, 2099, true}, {12, 31, 1979, false}, {1, 1, 2100, false},
      {2, 29, 1900 + 96, true}, {2, 29, 2100 - 1, false}, {13, 1, 1990, false}, {4, 31, 1990, false},
      {0, 1, 1990, false}};
  for (const Case& c : cases) {
    fake::FakeClock host;
    ProgramClock clock(host);
    if (c.ok) {
      EXPECT_NO_THROW(clock.setDate(c.m, c.d, c.y)) << c.m << "-" << c.d << "-" << c.y;
    } else {
      EXPECT_THROW(clock.setDate(c.m, c.d, c.y), RunTimeError) << c.m << "-" << c.d << "-" << c.y;
    }
  }
  fake::FakeClock host;
  ProgramClock clock(host);
  EXPECT_THROW(clock.setTime(24, 0, 0), RunTimeError);
  EXPECT_THROW(clock.setTime(0, 60, 0), RunTimeError);
}

}  // namespace
}  // namespace qm

/*
 * Checks the parsing of typed dates and times, then runs three questions that change the clock or
 * the setup. Each question reads keys scripted beforehand, with \r as Enter, and the tests look at
 * the clock, the setup, the beep count and the screen rows afterwards. A refused date or time
 * beeps and is asked for again, so its script has to end with an answer that is accepted.
 */
#include "screens/clock_questions.h"

#include <gtest/gtest.h>

#include "support/program_fixture.h"
#include "shell/error_handler.h"

namespace qm {
namespace {

struct ClockFixture : test::ProgramFixture {
  ClockFixture() { p.handler.errorHandler = ErrorHandler; }
};

// A year up to 255 counts from 1900, so 255 gives 2155, while 256 is taken as it stands.
TEST(ParseTyped, DateAndTimeForms) {
  struct DateCase { const char* text; bool ok; int m, d, y; } dates[] = {
      {"12/31/90", true, 12, 31, 1990}, {"12-31-1990", true, 12, 31, 1990}, {"1-2-255", true, 1, 2, 2155},
      {"1-2-256", true, 1, 2, 256},     {"12-31", false, 0, 0, 0},          {"12.31.90", false, 0, 0, 0},
      {"", false, 0, 0, 0},             {"1--90", false, 0, 0, 0}};
  for (const DateCase& c : dates) {
    auto d = ParseTypedDate(c.text);
    ASSERT_EQ(d.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ((std::tuple{d->month, d->day, d->year}), (std::tuple{c.m, c.d, c.y})) << c.text;
    }
  }
  struct TimeCase { const char* text; bool ok; int h, m, s; } times[] = {
      {"9:5", true, 9, 5, 0}, {"13", true, 13, 0, 0}, {"1:2:3", true, 1, 2, 3}, {"1:2:3:4", false, 0, 0, 0},
      {"9:x", false, 0, 0, 0}};
  for (const TimeCase& c : times) {
    auto t = ParseTypedTime(c.text);
    ASSERT_EQ(t.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ((std::tuple{t->hour, t->minute, t->second}), (std::tuple{c.h, c.m, c.s})) << c.text;
    }
  }
}

TEST(AskDate, TypedDateSetsTheClockAndARefusedOneAsksAgain) {
  ClockFixture f;
  // The first two have the right form but name no day of the calendar, so each costs one beep.
  f.os.keys.type("13-01-1990\r02-30-1990\r12/31/90\r");
  AskDate(f.p);
  EXPECT_EQ(f.beeps(), 2);
  EXPECT_EQ(f.p.clock.dateText(), "12-31-1990");
  EXPECT_EQ(f.row(10).substr(0, 4), "M17 ");
  EXPECT_EQ(f.row(25), "M13 M19M14 M19");
}

// The time's hint replaces the date's whole, also when its label is shorter.
TEST(AskTime, TheHintReplacesALongerOneWhole) {
  ClockFixture f;
  f.p.messages.entries[19] = "Calendar date";
  f.p.messages.entries[20] = "Time";
  f.os.keys.type("\r");
  AskDate(f.p);
  EXPECT_EQ(f.shownRow(25), "M13 Calendar dateM14 Calendar date");
  // The date's hint of 34 characters is still on row 25 here, and the time's has only 16, so the
  // rest must be cleared.
  f.os.keys.type("\r");
  AskTime(f.p);
  EXPECT_EQ(f.shownRow(25), "M13 TimeM14 Time");
}

TEST(AskTime, EnterKeepsTheTimeAndTypedPartsDefaultToZero) {
  ClockFixture f;
  const std::string before = f.p.clock.timeText();
  f.os.keys.type("\r");
  AskTime(f.p);
  EXPECT_EQ(f.p.clock.timeText(), before);
  EXPECT_EQ(f.row(25), "");  // the hint is gone
  f.os.keys.type("25:00\r9:5\r");
  AskTime(f.p);
  // This counts both calls: 25:00 is refused, a plain Enter is not.
  EXPECT_EQ(f.beeps(), 1);
  EXPECT_EQ(f.p.clock.timeText(), "09:05:00");
}

TEST(AskIdText1, MarksTheSetupChangedOnlyForADifferentText) {
  // Typing the same text again is no change, so the flag depends on the text and not on whether
  // keys were typed.
  struct Case { const char* typed; const char* result; bool changed; } cases[] = {
      {"\r", "Site 1", false}, {"Site 1\r", "Site 1", false}, {"Site 2\r", "Site 2", true}};
  for (const Case& c : cases) {
    ClockFixture f;
    f.p.setup.defaultIdText1 = "Site 1";
    f.p.setup.idText1Length = 20;
    f.os.keys.type(c.typed);
    AskIdText1(f.p);
    EXPECT_EQ(f.p.setup.defaultIdText1, c.result);
    EXPECT_EQ(f.p.setupChanged, c.changed) << c.typed;
  }
}

}  // namespace
}  // namespace qm

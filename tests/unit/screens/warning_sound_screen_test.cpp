/*
 * Plays key scripts into the screen that sets the two warning tones, then compares all four stored
 * values, the highlighted entry and the tones sent to the fake speaker. Left and Right change the
 * chosen value, Up and Down choose the entry, and Enter ends the screen. Changes reach the setup
 * at once, so a script without Enter can still be checked after ScriptExhausted.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "support/program_fixture.h"
#include "screens/setup_screens.h"

namespace qm {
namespace {

// The length 2 is needed: built from the bare literal, each string would stop at the leading zero
// and be empty.
const std::string kLeft("\0K", 2), kRight("\0M", 2), kUp("\0H", 2), kDown("\0P", 2);
// Frequency and duration alternate, so entries 1 and 3 are frequencies and entries 2 and 4
// durations.
constexpr std::array<int, 4> kTones{880, 100, 660, 200};
// Rows of the four entries with the middle row 12: the empty row 14 between the tones.
constexpr int kEntryRow[] = {12, 13, 15, 16};
constexpr int kValueColumn = 10;  // "M222" and "M223" are 4 long, plus 6

struct SoundFixture : test::ProgramFixture {
  SoundFixture() { p.setup.beepTone = kTones; }
  void press(const std::vector<std::string>& keys) {
    for (const std::string& k : keys) os.keys.pressKey(k);
  }
};

// Frequencies wrap between 40 and 12000, durations between 0 and 1000 in steps of 10. A frequency
// steps by 10 at the low end and by 100 above it: 190 goes down to 180, but 191 to 91, and 90 goes
// up to 100, but 95 to 195.
TEST(WarningSoundScreen, ArrowsStepAndWrapTheValues) {
  struct Case { int item; int from; std::string key; int to; } cases[] = {
      {1, 100, kLeft, 90},    {1, 200, kLeft, 100},    {1, 95, kRight, 195},  {1, 40, kLeft, 12000},
      {1, 12000, kRight, 40}, {3, 190, kLeft, 180},    {3, 90, kRight, 100},  {3, 191, kLeft, 91},
      {2, 0, kLeft, 1000},    {2, 1000, kRight, 0},    {2, 500, kRight, 510}, {4, 200, kLeft, 190},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("entry " + std::to_string(c.item) + " from " + std::to_string(c.from));
    SoundFixture f;
    f.p.setup.beepTone[c.item - 1] = c.from;
    // The screen opens on entry 1, so entry 3 takes two presses of Down.
    for (int i = 1; i < c.item; ++i) f.press({kDown});
    f.press({c.key, "\r"});
    WarningSoundScreen(f.p);
    std::array<int, 4> expected = kTones;
    expected[c.item - 1] = c.to;
    EXPECT_EQ(f.p.setup.beepTone, expected);
  }
}

TEST(WarningSoundScreen, UpAndDownMoveBetweenTheEntriesAroundTheEmptyRow) {
  struct Case { std::vector<std::string> moves; int item; } cases[] = {
      {{kUp}, 4},         {{kDown}, 2},        {{kDown, kDown}, 3},      {{kUp, kUp}, 3},
      {{kUp, kUp, kUp}, 2}, {{kDown, kDown, kDown, kDown}, 1}, {{kDown, kDown, kDown, kUp}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SoundFixture f;
    f.press(c.moves);
    f.press({kRight});
    EXPECT_THROW(WarningSoundScreen(f.p), fake::ScriptExhausted);  // still waiting: no Enter yet
    std::array<int, 4> expected = kTones;
    // The single Right shows where the moves ended: a frequency grows by 100 (880 to 980), a
    // duration by 10 (100 to 110).
    expected[c.item - 1] += c.item % 2 == 1 ? 100 : 10;
    EXPECT_EQ(f.p.setup.beepTone, expected);
    // Only the chosen entry is in the inverse colours; the others are back to normal.
    for (int item = 1; item <= 4; ++item) {
      // Values are right-aligned in five columns, so the last digit stands at column 10 + 4 = 14
      // whatever the length of the number.
      const Cell& cell = f.p.screen.at(kEntryRow[item - 1], kValueColumn + 4);
      EXPECT_EQ(cell.bg == f.p.setup.reverseColour, item == c.item) << item;
      EXPECT_EQ(cell.ch, std::to_string(expected[item - 1]).back()) << item;
    }
  }
}

TEST(WarningSoundScreen, OnlyEnterEndsAndTheNewSoundIsHeard) {
  SoundFixture f;
  f.p.setup.beepTone = {880, 100, 660, 0};  // a tone of no length is not played
  f.press({"x", " ", "\x1b", std::string("\0;", 2), std::string("\0G", 2), kRight, "\r"});
  WarningSoundScreen(f.p);
  EXPECT_EQ(f.os.keys.pending(), 0u);
  // The extra parentheses keep the macro from splitting the braced list at its commas.
  EXPECT_EQ((std::array<int, 4>{980, 100, 660, 0}), f.p.setup.beepTone);
  EXPECT_TRUE(f.p.setupChanged);
  // One tone in all: the ignored keys and the arrow sounded nothing. The assertion stops the test
  // before tones[0] is read from an empty list.
  ASSERT_EQ(f.os.speaker.tones.size(), 1u);
  EXPECT_EQ(f.os.speaker.tones[0].frequency, 980);
  EXPECT_EQ(f.os.speaker.tones[0].duration, 100);
}

TEST(WarningSoundScreen, EntriesStandInTheColumnAfterTheLongerWord) {
  SoundFixture f;
  f.p.messages.entries[222] = "Freq";
  f.p.messages.entries[223] = "Duration";  // 8 long: the values from column 14
  f.press({"\r"});
  WarningSoundScreen(f.p);
  EXPECT_EQ(f.row(10), "M221");
  EXPECT_EQ(f.row(12), "Freq 1 =       880 M224");
  EXPECT_EQ(f.row(13), "Duration 1 =   100 M225");
  EXPECT_EQ(f.row(14), "");
  EXPECT_EQ(f.row(15), "Freq 2 =       660 M224");
  EXPECT_EQ(f.row(16), "Duration 2 =   200 M225");
  // Up and Down stand in columns 25 to 27, the gap between Left (22 to 24) and Right (28 to 30) in
  // row 19.
  EXPECT_EQ(f.row(18), std::string(24, ' ') + "[\x18]");
  EXPECT_EQ(f.row(19), "M157" + std::string(17, ' ') + "[\x1b]   [\x1a]");
  EXPECT_EQ(f.row(20), std::string(24, ' ') + "[\x19]");
  EXPECT_EQ(f.row(25), "M110  M5");
}

}  // namespace
}  // namespace qm

/*
 * Runs the colour screen with scripted keys and checks the colours stored, the palette drawn and
 * the prompts shown. A colour display asks for four numbers, each ended by Enter, and a monochrome
 * one for a single number; two keys without Enter then answer blinking and choose keep, discard or
 * again. Keep returns, and so does discard once the setup file is read back. Again asks everything
 * once more, so a script that ends there runs out and throws.
 */
#include "screens/colour_setup.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "config/error_number.h"
#include "config/setup_files.h"
#include "support/program_fixture.h"
#include "screens/setup_screens.h"

namespace qm {
namespace {

// Answer letters: yes/no for blinking, then again, discard and keep.
struct ColourFixture : test::ProgramFixture {
  explicit ColourFixture(bool colour = true) {
    for (auto [n, text] : {std::pair{180, "Y"}, {182, "N"}, {184, "A"}, {185, "D"}, {186, "K"}})
      p.messages.entries[n] = text;
    ProgramSetup& s = p.setup;
    s.colourDisplay = colour ? -1 : 0;
    s.normalColour = 7, s.backgroundColour = 1, s.accentColour = 14, s.highlightColour = 15;
    s.reverseColour = 7, s.blinkAttribute = 0;
  }
  // normal, background, accent, highlight, reverse, blink
  auto colours() const {
    const ProgramSetup& s = p.setup;
    return std::tuple{s.normalColour, s.backgroundColour, s.accentColour, s.highlightColour,
                      s.reverseColour, s.blinkAttribute};
  }
};

TEST(ColourSetup, ChoicesOnAColourDisplay) {
  // The numbers go to normal, background, accent and highlight in that order, each stored as one
  // less. The reverse colour is the normal one brought below 8: 12 is stored as 11, and 11 - 8
  // gives 3.
  struct Case { const char* typed; std::tuple<int, int, int, int, int, int> result; } cases[] = {
      // Enter everywhere keeps the colours; keeping still marks the setup changed.
      {"\r\r\r\rnK", {7, 1, 14, 15, 7, 0}},
      // Blue background (list 2): the text colours that equal it move on to green.
      {"2\r2\r2\r2\ryK", {2, 1, 2, 2, 2, 16}},
      {"12\r1\r1\r16\rYK", {11, 0, 1, 15, 3, 16}},  // a black background skips black text
      {"16\r8\r9\r10\rnK", {15, 7, 8, 9, 7, 0}},
      {"9\r\r\r\rnK", {8, 1, 14, 15, 0, 0}},  // the inverse bar of dark grey text is black
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ColourFixture f;
    f.os.keys.type(c.typed);
    ColourSetup(f.p);
    EXPECT_EQ(f.colours(), c.result);
    EXPECT_TRUE(f.p.setupChanged);
    EXPECT_EQ(f.os.keys.pending(), 0u);
  }
}

TEST(ColourSetup, MonochromeAsksOnlyTheNormalColourAndDerivesTheRest) {
  // Numbers 1 and 10 both end as 7, 11 and 16 as 15, and accent and highlight take the other of
  // the two. The background becomes 0 although the fixture starts it at 1.
  struct Case { const char* typed; std::tuple<int, int, int, int, int, int> result; } cases[] = {
      {"10\rnK", {7, 0, 15, 15, 7, 0}},
      {"11\ryK", {15, 0, 7, 7, 7, 16}},
      {"1\rnK", {7, 0, 15, 15, 7, 0}},
      {"16\rnK", {15, 0, 7, 7, 7, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ColourFixture f(false);
    f.os.keys.type(c.typed);
    ColourSetup(f.p);
    EXPECT_EQ(f.colours(), c.result);
    EXPECT_EQ(f.os.keys.pending(), 0u);
  }
}

TEST(ColourSetup, RefusedNumbersAskTheSameFieldAgain) {
  // Each script stops right after the refusal, so the checks see the question asked again. A
  // number above the range brings back the usual prompt, while 0 and entries that are no whole
  // number leave a message in its place.
  struct Case { const char* typed; int fieldRow; std::string bottomRow; } cases[] = {
      {"17\r", 18, "M12" + std::string(73, ' ') + "M5"},
      {"0\r", 18, "M2"},
      {"3\r9\r", 19, "M12" + std::string(73, ' ') + "M5"},  // the background has eight colours
      {"3\r.5\r", 19, "M1"},  // a later field is still one for whole numbers
      {"3\r2\rab\r", 20, "M1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    ColourFixture f;
    f.os.keys.type(c.typed);
    EXPECT_THROW(ColourSetup(f.p), fake::ScriptExhausted);
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_EQ(f.row(25), c.bottomRow);
    // The bracket that opens the entry field may stand only on the row being asked, so fields
    // already answered must have lost theirs.
    for (int row = 18; row <= 21; ++row)
      EXPECT_EQ(f.p.screen.at(row, 39).ch, row == c.fieldRow ? '{' : ' ') << row;
  }
}

TEST(ColourSetup, AgainAsksOnceMoreFromTheColoursJustApplied) {
  {
    ColourFixture f;
    f.os.keys.type("5\r\r\r\ryA");
    EXPECT_THROW(ColourSetup(f.p), fake::ScriptExhausted);
    // The prompts are back over the palette in the new colours.
    EXPECT_EQ(f.row(18).substr(9, 9), "M192 =  5");
    // Blinking was answered with yes, yet the prompt of the normal colour stays steady: 4, not 4 +
    // 16.
    EXPECT_EQ(f.p.screen.at(18, 10).fg, 4);
    EXPECT_EQ(f.row(25), "M12" + std::string(73, ' ') + "M5");
    EXPECT_EQ(f.p.screen.at(18, 39).ch, '{');
  }
  ColourFixture f;
  // Enter in the second round keeps the 4 chosen in the first, not the fixture's 7, and the n sets
  // blinking back to 0.
  f.os.keys.type("5\r\r\r\ryA\r\r\r\rnK");
  ColourSetup(f.p);
  EXPECT_EQ(f.colours(), std::tuple(4, 1, 14, 15, 4, 0));
  EXPECT_EQ(f.os.keys.pending(), 0u);
}

TEST(ColourSetup, DiscardReadsTheSetupFileBack) {
  ColourFixture f;
  ProgramSetup saved = f.p.setup;
  saved.comPort = "COM2:";  // changed earlier in the setup menu, and written
  f.os.files.files["SETUP.PGM"] = FormatProgramSetup(saved, kProgramSetupItems);
  f.p.setup.comPort = "COM2:";
  f.os.keys.type("5\r3\r4\r5\ryA\r\r\r\rnD");
  ColourSetup(f.p);
  // Both rounds are undone, because the colours come from the file and not from the start of the
  // last round.
  EXPECT_EQ(f.colours(), std::tuple(7, 1, 14, 15, 7, 0));
  EXPECT_EQ(f.p.setup.comPort, "COM2:");
  EXPECT_FALSE(f.p.setupChanged);
  EXPECT_EQ(f.p.screen.foreground(), 7);
  EXPECT_TRUE(f.os.files.writes.empty());

  // A setup file that cannot be read is the error handler's, as any read.
  f.os.files.files.clear();
  f.os.keys.type("\r\r\r\rnD");
  EXPECT_EQ(testing::ErrorNumberOf([&] { ColourSetup(f.p); }), kFileNotFound);
}

TEST(ColourPalette, TheBackgroundsOwnNameStaysReadable) {
  for (int background : {0, 1, 6}) {
    SCOPED_TRACE(background);
    ColourFixture f;
    f.p.setup.backgroundColour = background;
    ColourPalette(f.p);
    for (int i = 1; i <= 8; ++i) {
      const int row = 7 + i;
      // A name in the background's own colour would vanish, so it is drawn in black, or in 7 when
      // the background is black. With background 1, name 2 is drawn in 0; with background 0, name
      // 1 is drawn in 7.
      const int readable = i - 1 != background ? i - 1 : i == 1 ? 7 : 0;
      EXPECT_EQ(f.row(row).substr(4), "\xBA    [ " + std::to_string(i) + " ]  M" + std::to_string(200 + i) +
                                          std::string(24, ' ') + (i == 1 ? "[  " : "[ ") + std::to_string(8 + i) +
                                          " ]  M" + std::to_string(208 + i) + std::string(20, ' ') + "\xBA");
      EXPECT_EQ(f.p.screen.at(row, 10).fg, f.p.setup.normalColour);
      EXPECT_EQ(f.p.screen.at(row, 17).fg, readable) << i;
      EXPECT_EQ(f.p.screen.at(row, 17).bg, background) << i;
      // The right half shows colours 8 to 15, which a background of 0 to 7 cannot equal.
      EXPECT_EQ(f.p.screen.at(row, 53).fg, 7 + i) << i;
    }
  }
}

TEST(ColourPalette, MonochromeShadesAndTheColoursInUse) {
  ColourFixture f(false);
  f.p.setup.backgroundColour = 0;
  f.p.setup.blinkAttribute = 16;
  ColourPalette(f.p);
  const char* shades[] = {"M201", "M201", "M217", "M217", "M217", "M217", "M217", "M217",
                          "M201", "M218", "M218", "M218", "M218", "M218", "M218", "M218"};
  for (int i = 1; i <= 8; ++i) {
    const int row = 7 + i;
    EXPECT_EQ(f.row(row).substr(9, 11), "[ " + std::to_string(i) + " ]  " + shades[i - 1]);
    EXPECT_EQ(f.row(row).substr(44, 12), (i == 1 ? "[  " : "[ ") + std::to_string(8 + i) + " ]  " + shades[7 + i]);
    EXPECT_EQ(f.p.screen.at(row, 17).fg, 7);
    EXPECT_EQ(f.p.screen.at(row, 45).fg, 7);
    EXPECT_EQ(f.p.screen.at(row, 53).fg, 15);
  }
  // The prompts show the stored colour plus one, so 7 appears as 8 and 0 as 1.
  EXPECT_EQ(f.row(18).substr(9), "M192 =  8");
  EXPECT_EQ(f.row(19).substr(9), "M193 =  1");
  EXPECT_EQ(f.row(20).substr(9), "M103M194 =  15");
  EXPECT_EQ(f.row(21).substr(9), "M104M194 =  16");
  EXPECT_EQ(f.p.screen.at(20, 10).fg, 14 + 16);  // the accent, blinking
  EXPECT_EQ(f.p.screen.at(21, 10).fg, 15 + 16);
  EXPECT_EQ(f.p.screen.foreground(), f.p.setup.normalColour);
}

TEST(ShowEntryPrompt, ALongPromptTakesTwoRows) {
  test::ProgramFixture f;
  f.p.messages.entries[12] = std::string(70, 'p');
  f.p.messages.entries[5] = std::string(9, 'e');  // 79 together
  ShowEntryPrompt(f.p);
  EXPECT_EQ(f.row(24), std::string(70, 'p'));
  EXPECT_EQ(f.row(25), std::string(9, 'e'));
  EXPECT_EQ(f.p.console.promptExtraLines, 2);
  f.p.messages.entries[5] = std::string(8, 'e');  // 78: one row, Enter's request ending in column 78
  // Row 24 still holds the 70 letters of the long prompt, and this call has to clear them.
  ShowEntryPrompt(f.p);
  EXPECT_EQ(f.row(24), "");
  EXPECT_EQ(f.row(25), std::string(70, 'p') + std::string(8, 'e'));
}

}  // namespace
}  // namespace qm

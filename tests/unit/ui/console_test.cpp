#include "ui/console.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "control.h"
#include "platform/runtime_error.h"
#include "support/program_fixture.h"
#include "ui/line_editor.h"
#include "shell/error_handler.h"

namespace qm {
namespace {

using test::ProgramFixture;

TEST(ClearPromptLines, BlanksExtraRowsOnceThenOnlyTheGivenRow) {
  ProgramFixture f;
  for (int r = 22; r <= 25; ++r) {
    f.p.screen.moveCursor(r, 1);
    f.p.screen.write(std::string(80, 'x'));
  }
  // With 2 extra lines, clearing row 25 starts at 25 - 2 = 23, so row 22 survives. Column 80 is
  // left as it was, and the count drops to 0 so that the next call clears one row.
  f.p.console.promptExtraLines = 2;
  ClearPromptLines(f.p, 25);
  EXPECT_EQ(f.row(22), std::string(80, 'x'));
  for (int r = 23; r <= 25; ++r) EXPECT_EQ(f.p.screen.rowText(r), std::string(79, ' ') + "x") << r;
  EXPECT_EQ(f.p.console.promptExtraLines, 0);
  EXPECT_EQ(f.p.screen.cursorRow(), 25);
  EXPECT_EQ(f.p.screen.cursorCol(), 1);
  EXPECT_FALSE(f.p.screen.cursorVisible());
}

TEST(SetCursor, ShapeFollowsTheDisplayKind) {
  ProgramFixture f;
  // -1 stands for a colour display and 0 for a monochrome one; the shape is set even when the
  // cursor is hidden.
  f.p.setup.colourDisplay = -1;
  SetCursor(f.p, 3, 4, 1);
  EXPECT_EQ(f.p.screen.cursorShapeFirst(), 6);
  EXPECT_TRUE(f.p.screen.cursorVisible());
  f.p.setup.colourDisplay = 0;
  SetCursor(f.p, 0, 9, 0);  // row 0 keeps the row
  EXPECT_EQ(f.p.screen.cursorRow(), 3);
  EXPECT_EQ(f.p.screen.cursorCol(), 9);
  EXPECT_EQ(f.p.screen.cursorShapeLast(), 12);
  EXPECT_FALSE(f.p.screen.cursorVisible());
}

TEST(SetColour, ModesTakeTheirColoursFromTheSetup) {
  ProgramFixture f;
  ProgramSetup& s = f.p.setup;
  s.normalColour = 15, s.highlightColour = 14, s.accentColour = 11, s.reverseColour = 7;
  s.backgroundColour = 1, s.blinkAttribute = 16;
  // Mode -1 swaps in the background colour as foreground on the reverse colour, and 0 hides text
  // by using the background for both. -2 and -3 add the blink attribute to modes 2 and 3: 14 + 16
  // = 30 and 11 + 16 = 27.
  struct Case { int mode, fg, bg; } cases[] = {
      {-1, 1, 7}, {0, 1, 1}, {1, 15, 1}, {2, 14, 1}, {-2, 30, 1}, {3, 11, 1}, {-3, 27, 1}};
  for (const Case& c : cases) {
    SetColour(f.p, c.mode);
    EXPECT_EQ(f.p.screen.foreground(), c.fg) << c.mode;
    EXPECT_EQ(f.p.screen.background(), c.bg) << c.mode;
  }
  SetColour(f.p, 7);  // not a mode: nothing changes
  // 27 is what the last case, mode -3, left behind.
  EXPECT_EQ(f.p.screen.foreground(), 27);
}

TEST(Beep, TwoTonesAPauseApartAndLowTonesRefused) {
  ProgramFixture f;
  // The four values are frequency and length of the first tone, then of the second.
  f.p.setup.beepTone = {1000, 80, 1500, 0};
  Beep(f.p);
  ASSERT_EQ(f.os.speaker.tones.size(), 1u);  // a tone of no length is silence
  EXPECT_EQ(f.os.speaker.tones[0].frequency, 1000);
  EXPECT_EQ(f.os.clock.now.count(), 100);
  f.p.setup.beepTone = {36, 80, 1500, 80};
  try {
    Beep(f.p);
    FAIL() << "a 36 Hz tone was played";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.number, 5);
  }
}

TEST(Beep, ATooLowToneIsReportedOnceAndTheSignalIsSilentAfterwards) {
  ProgramFixture f;
  f.p.setup.beepTone = {1000, 80, 30, 80};
  EXPECT_THROW(Beep(f.p), RunTimeError);
  EXPECT_EQ(f.os.speaker.tones.size(), 1u);  // the first tone had sounded
  // If the refusal were not remembered, each pass would throw again or add another first tone.
  for (int i = 0; i < 2; ++i) EXPECT_NO_THROW(Beep(f.p));
  EXPECT_EQ(f.os.speaker.tones.size(), 1u);
  f.p.setup.beepTone = {1000, 80, 1500, 80};
  Beep(f.p);
  EXPECT_EQ(f.os.speaker.tones.size(), 1u) << "silent for the rest of the run";
}

// A typed character the program cannot take gets the warning signal (which
// follows the sound setting) wherever keys are read, and the wait goes on.
TEST(KeyWaits, ARefusedKeyBeepsAndTheWaitGoesOn) {
  const struct {
    const char* way;
    std::function<std::string(Program&)> read;  // the key taken
  } ways[] = {
      {"WaitKey", [](Program& p) { return WaitKey(p); }},
      {"ReadKey", [](Program& p) { return ReadKey(p); }},
      {"PollAnswer", [](Program& p) { return PollAnswer(p, {"X"}) == 0 ? std::string("x") : std::string(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.way);
    ProgramFixture f;
    f.os.keys.pressRefused();
    f.os.keys.press("x");
    EXPECT_EQ(way.read(f.p), "x");
    EXPECT_EQ(f.beeps(), 1);
  }

  ProgramFixture typedAhead;
  // TakeWaitingKey does not wait, so both keys must already be in the buffer; one call passes over
  // the refused key and returns the next.
  typedAhead.os.keys.key(kRefusedKey);
  typedAhead.os.keys.type("x");
  EXPECT_EQ(TakeWaitingKey(typedAhead.p), "x");
  EXPECT_EQ(typedAhead.beeps(), 1);
}

TEST(WaitKey, DiscardsKeysTypedBeforeIt) {
  ProgramFixture f;
  f.os.keys.type("ab");
  f.os.keys.keyAfter(std::chrono::milliseconds{50}, "c");
  EXPECT_EQ(WaitKey(f.p), "c");
}

TEST(WaitEnter, ShowsThePromptAndIgnoresOtherKeys) {
  ProgramFixture f;
  f.os.keys.keyAfter(std::chrono::milliseconds{1}, "x");
  f.os.keys.keyAfter(std::chrono::milliseconds{1}, "\r");
  WaitEnter(f.p);
  EXPECT_EQ(f.row(25), "M5");
  // Nothing pending proves that x was consumed, not left for the next reader.
  EXPECT_EQ(f.os.keys.pending(), 0u);
  EXPECT_EQ(f.beeps(), 0);
}

TEST(PollAnswer, TakesTypeAheadAndComparesInUpperCase) {
  ProgramFixture f;
  f.os.keys.type("q\x82");  // \x82 is e-acute, its capital \x90
  // The result is the zero-based position in the list, whose entries must be capitals; q matches
  // none and is passed over.
  EXPECT_EQ(PollAnswer(f.p, {"Y", "\x90"}), 1);
}

// Ctrl-C at a wait for a key: the exit question on the bottom row.
struct CtrlCFixture : ProgramFixture {
  CtrlCFixture() {
    p.messages.entries[180] = "Y";
    p.messages.entries[182] = "N";
    // The handler marks the program as under way; with a null one Ctrl-C is returned as an
    // ordinary key.
    p.handler.errorHandler = ErrorHandler;
  }
};

::testing::AssertionResult SameScreen(const ScreenBuffer& a, const ScreenBuffer& b) {
  for (int r = 1; r <= a.rows(); ++r)
    for (int c = 1; c <= a.cols(); ++c)
      if (!(a.at(r, c) == b.at(r, c))) return ::testing::AssertionFailure() << "cell " << r << "," << c;
  if (a.cursorRow() != b.cursorRow() || a.cursorCol() != b.cursorCol())
    return ::testing::AssertionFailure() << "cursor at " << a.cursorRow() << "," << a.cursorCol();
  if (a.cursorVisible() != b.cursorVisible() || a.cursorShapeFirst() != b.cursorShapeFirst() ||
      a.foreground() != b.foreground() || a.background() != b.background() || a.border() != b.border())
    return ::testing::AssertionFailure() << "cursor look or colours";
  return ::testing::AssertionSuccess();
}

TEST(CtrlC, AsksTheExitQuestionOnTheBottomRow) {
  CtrlCFixture f;
  f.os.keys.press("\x03");
  EXPECT_THROW(ReadKey(f.p), fake::ScriptExhausted);
  // The question is text 179 followed by the two answer letters, texts 180 and 182.
  EXPECT_EQ(f.row(25), "M179   Y   N");
  EXPECT_EQ(f.beeps(), 1);

  CtrlCFixture confirmed;
  confirmed.os.keys.press("\x03y");
  // The exception leaves through the key wait itself, after the bottom row has been blanked.
  EXPECT_THROW(WaitKey(confirmed.p), ExitConfirmed);
  EXPECT_EQ(confirmed.row(25), "");
}

// "No" puts back the bottom row (and the row above, which the line of an
// unsaved read takes), the colours and the cursor, and the wait goes on where
// it was; Ctrl-C at the question itself is no answer.
TEST(CtrlC, DeclinedTheWaitGoesOnWithTheScreenAsItWas) {
  const struct {
    const char* what;
    int cursorRow, cursorColumn;  // where the screen's last write left the cursor
    std::string keys;
    const char* unsavedReadTime = "";
  } cases[] = {
      {"cursor inside a row", 12, 7, "\x03nk"},
      {"cursor past the end of the bottom row", 25, 81, "\x03nk"},
      {"Ctrl-C at the question", 12, 7, "\x03\x03zNk"},
      {"the line of an unsaved read above the question", 12, 7, "\x03nk", "10:42:07"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CtrlCFixture f;
    f.p.data.unsavedReadTime = c.unsavedReadTime;
    f.p.screen.setColours(14, 1);
    f.p.screen.moveCursor(24, 1);
    f.p.screen.write(std::string(80, 'a'));
    f.p.screen.write(std::string(79, 'b'));
    f.p.screen.setColours(3, 2);
    f.p.screen.write("c");
    f.p.screen.setColours(15, 4);
    f.p.screen.moveCursor(c.cursorRow, std::min(c.cursorColumn, 80));
    if (c.cursorColumn > 80) f.p.screen.write("c");
    f.p.screen.setCursorVisible(true);
    f.p.console.promptExtraLines = 2;
    const ScreenBuffer before = f.p.screen;
    f.os.keys.press(c.keys);
    EXPECT_EQ(ReadKey(f.p), "k");
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_TRUE(SameScreen(f.p.screen, before));
    EXPECT_EQ(f.p.console.promptExtraLines, 2);
  }
}

TEST(CtrlC, ATypedLineGoesOnAfterTheQuestionIsDeclined) {
  CtrlCFixture f;
  f.p.screen.moveCursor(25, 10);
  // The question covers the very row being typed on: "ab" in columns 10 and 11 must return, and
  // "cd" continue from column 12.
  f.os.keys.press("ab\x03ncd\r");
  EXPECT_EQ(ReadTypedLine(f.p), "abcd");
  EXPECT_EQ(f.row(25), "         abcd");
}

// Keys typed ahead are dropped, Ctrl-C with them, and a look for the stop
// key of a running display asks nothing; before the program is under way
// (the start-up's last key) Ctrl-C is a key like any other.
TEST(CtrlC, FlushesLooksAndTheStartUpAskNothing) {
  CtrlCFixture flushed;
  flushed.os.keys.type("\x03");
  flushed.os.keys.press("k");
  EXPECT_EQ(WaitKey(flushed.p), "k");

  CtrlCFixture looked;
  looked.os.keys.type("\x03");
  EXPECT_EQ(TakeWaitingKey(looked.p), kCtrlCKey);

  CtrlCFixture startingUp;
  startingUp.p.handler.errorHandler = nullptr;
  startingUp.os.keys.press("\x03");
  EXPECT_EQ(WaitKey(startingUp.p), kCtrlCKey);

  // Asking the question sounds one signal, so no beeps means it was not asked.
  for (const CtrlCFixture* f : {&flushed, &looked, &startingUp}) EXPECT_EQ(f->beeps(), 0);
}

TEST(PrintNumber, StartsANewLineWhenTheNumberDoesNotFit) {
  ProgramFixture f;
  // Only columns 78 to 80 are left, three for the five needed. The number moves whole to row 2,
  // keeping its leading blank.
  f.p.screen.moveCursor(1, 78);
  PrintNumber(f.p, 123);  // " 123 " needs five columns
  EXPECT_EQ(f.row(2), " 123");
}

}  // namespace
}  // namespace qm

// The harness itself, against a small ncurses program whose screen is known:
// if these pass, a failing qmlink test is about qmlink.
#include <gtest/gtest.h>

#include "harness/cp437.h"
#include "harness/item_file.h"
#include "harness/terminal_session.h"
#include "harness/work_dir.h"

namespace e2e {
namespace {

class HarnessSelfTest : public ::testing::Test {
 protected:
  // Nothing is typed before the program has drawn its screen; a failed wait is fatal here, so the
  // test body does not run.
  void SetUp() override { ASSERT_TRUE(s.waitForTextOnRow(5, "ready")); }

  // Declared before the session, whose options need its path. Members are destroyed in reverse
  // order, so the session goes before the directory is removed.
  WorkDir work{false};
  TerminalSession s{DRAW_FIXTURE_PATH, SessionOptions(work.path())};
};

TEST_F(HarnessSelfTest, SeesTextColoursAndAttributes) {
  EXPECT_EQ(s.text(1, 2, 21), "     INVERSE BAR     ");
  EXPECT_FALSE(s.cell(1, 1).reverse);
  EXPECT_TRUE(s.cell(1, 2).reverse);
  EXPECT_TRUE(s.cell(1, 22).reverse);
  EXPECT_FALSE(s.cell(1, 23).reverse);
  EXPECT_EQ(s.cell(1, 2).shownFg(), 0);  // default colours, reversed
  EXPECT_EQ(s.cell(1, 2).shownBg(), 7);

  EXPECT_EQ(s.cell(3, 5).ch, U'╔');
  EXPECT_EQ(s.text(3, 5, 3), "╔═╗");
  // Columns count characters, not bytes: the three UTF-8 bytes of the corner in column 5 would
  // otherwise put this one at 8.
  EXPECT_EQ(s.columnOf(3, "═"), 6);

  EXPECT_EQ(s.cell(4, 1).fg, 1);  // red
  EXPECT_EQ(s.cell(4, 1).bg, 4);  // on blue
  EXPECT_EQ(s.cell(4, 5).fg, 11);  // bright yellow
  EXPECT_TRUE(s.cell(4, 5).bold);
  EXPECT_TRUE(s.cell(4, 12).blink);
  EXPECT_EQ(s.cell(4, 4).fg, 7);  // the blank between them: default colours
  EXPECT_EQ(s.cell(4, 4).bg, 0);

  EXPECT_TRUE(s.altScreen());
  const Cursor c = s.cursor();
  EXPECT_EQ(c.row, 6);
  EXPECT_EQ(c.col, 10);
  EXPECT_TRUE(c.visible);
}

TEST_F(HarnessSelfTest, NamedKeysArriveAsTheProgramExpectsThem) {
  const struct {
    Key key;
    const char* shown;
  } cases[] = {{Key::Up, "key: UP"}, {Key::Left, "key: LEFT"}, {Key::F1, "key: F1"}, {Key::F10, "key: F10"},
               {Key::Backspace, "key: BACKSPACE"}, {Key::Esc, "key: ESC"}, {Key::Enter, "key: ENTER"}};
  // A lone Esc is also the first byte of the arrow and function key sequences, so each name is
  // awaited before the next key goes out.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    s.press(c.key);
    EXPECT_TRUE(s.waitForTextOnRow(8, c.shown));
  }
}

TEST_F(HarnessSelfTest, CountsBellsAndFollowsTheCursorState) {
  s.type("b");
  EXPECT_TRUE(s.waitForBells(1));
  s.type("h");
  EXPECT_TRUE(s.waitUntil("a hidden cursor", [&] { return !s.cursor().visible; }));
}

TEST_F(HarnessSelfTest, AnswersTerminalQueries) {
  s.type("d");
  // A cursor position report is ESC [ row ; column R, here the row 6 and column 10 that the first
  // test reads from cursor().
  EXPECT_TRUE(s.waitForTextOnRow(8, "reply: [6;10R"));
}

TEST_F(HarnessSelfTest, ReportsExitStatusAndTheRestoredTerminal) {
  s.type("x");
  // Fatal, because exitStatus() is dereferenced next.
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitStatus()->code, 3);
  EXPECT_TRUE(s.altScreenUsed());
  EXPECT_FALSE(s.altScreen());
  EXPECT_TRUE(s.cursor().visible);
}

TEST(HarnessTimeouts, AFailedWaitShowsTheScreen) {
  WorkDir work{false};
  TerminalSession s{DRAW_FIXTURE_PATH, SessionOptions(work.path())};
  ASSERT_TRUE(s.waitForText("ready"));
  // Kept as a result, not a bool, because its message is tested below; the short limit bounds a
  // wait that is meant to run out.
  const auto result = s.waitForText("never shown", 300ms);
  EXPECT_FALSE(result);
  EXPECT_NE(std::string(result.message()).find(" 5|ready"), std::string::npos) << result.message();
}

// Quotes protect commas and blanks; unquoted items lose leading blanks but keep trailing ones, an
// empty line is an empty item, and byte 1A ends the last case's neighbour "3" without adding an
// item.
TEST(ItemFile, ReadsItemsAsTheProgramDoes) {
  const struct {
    const char* content;
    std::vector<std::string> items;
  } cases[] = {
      {"\"a, b\",c\r\n", {"a, b", "c"}},
      {"  plain text  ,\"x\"  \r\n3\r\n\x1a", {"plain text  ", "x", "3"}},
      {"one\r\n\r\n2\r\n", {"one", "", "2"}},
      {"\"unclosed, to the end", {"unclosed, to the end"}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseItems(c.content), c.items) << c.content;
}

TEST(Cp437, ShowsBoxLettersAndSymbolsAsUnicode) {
  EXPECT_EQ(cp437ToUtf8("\xC9\xCD\xBB"), "╔═╗");
  EXPECT_EQ(cp437ToUtf8("\x81\x9A\xE1\xF8"), "üÜß°");
  EXPECT_EQ(cp437ToUtf8("A1 ~"), "A1 ~");
  EXPECT_EQ(decodeUtf8("ü╔"), U"ü╔");
}

}  // namespace
}  // namespace e2e

// From start to the main menu: the title band, the three start-up questions
// and the main menu's layout and colours.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <regex>

#include "harness/cp437.h"
#include "qmlink/qmlink_test.h"

namespace e2e {
namespace {

std::string nowAs(const char* format) {
  const std::time_t t = std::time(nullptr);
  char text[32];
  std::strftime(text, sizeof text, format, std::localtime(&t));
  return text;
}

int secondsOfDay(const std::string& hhmmss) {
  return std::stoi(hhmmss.substr(0, 2)) * 3600 + std::stoi(hhmmss.substr(3, 2)) * 60 + std::stoi(hhmmss.substr(6, 2));
}

using StartupTest = QmlinkTest;

TEST_F(StartupTest, TitleBandThenDateTimeAndIdentificationQuestions) {
  const std::string dateBefore = nowAs("%m-%d-%Y");
  auto& s = start();
  ASSERT_TRUE(waitForMessageAt(10, 17));

  for (int r = 1; r <= 5; ++r) {
    SCOPED_TRACE("title band row " + std::to_string(r));
    EXPECT_TRUE(shownIn(r, 2, 79, inverse()));
    EXPECT_FALSE(shownIn(r, 1, 1, inverse()));
    EXPECT_FALSE(shownIn(r, 80, 80, inverse()));
  }
  EXPECT_EQ(s.columnOf(2, "QM-7 Computer Interface System"), 25);
  EXPECT_EQ(s.columnOf(3, "Version  3.62"), 34);
  EXPECT_EQ(s.columnOf(4, "Veltronic corporation"), 30);

  // The date: the message, four blanks, the current date; the entry hint below.
  const int dateColumn = len(17) + 5;
  EXPECT_EQ(textAt(10, len(17) + 1, "    "), "    ");
  const std::string date = s.text(10, dateColumn, 10);
  EXPECT_TRUE(date == dateBefore || date == nowAs("%m-%d-%Y")) << s.row(10);
  const std::string dateHint = msg(13) + " " + msg(19) + msg(14) + " " + msg(19);
  EXPECT_EQ(textAt(25, 1, dateHint), dateHint);
  s.press(Key::Enter);

  // The time replaces the date on the same row, within a few seconds of ours.
  ASSERT_TRUE(waitForMessageAt(10, 18));
  const std::string time = s.text(10, len(18) + 5, 8);
  ASSERT_TRUE(std::regex_match(time, std::regex(R"(\d\d:\d\d:\d\d)"))) << s.row(10);
  const int drift = std::abs(secondsOfDay(time) - secondsOfDay(nowAs("%H:%M:%S")));
  EXPECT_TRUE(drift <= 5 || drift >= 86400 - 5) << "program shows " << time << ", the clock says " << nowAs("%T");
  const std::string timeHint = msg(13) + " " + msg(20) + msg(14) + " " + msg(20);
  EXPECT_EQ(textAt(25, 1, timeHint), timeHint);
  s.press(Key::Enter);

  // Identification text 1: an inverse field as wide as the allowed length,
  // between "{" and "}", holding the saved text, the cursor at its start.
  ASSERT_TRUE(waitForMessageAt(10, 21));
  const int fieldColumn = len(21) + 5;
  const int fieldLength = std::stoi(work.item("SETUP.PGM", 27));
  const std::string idText = cp437ToUtf8(work.item("SETUP.PGM", 24));
  EXPECT_EQ(s.text(10, fieldColumn - 1, 1), "{");
  EXPECT_EQ(s.text(10, fieldColumn + fieldLength, 1), "}");
  EXPECT_TRUE(shownIn(10, fieldColumn - 1, fieldColumn + fieldLength, inverse()));
  EXPECT_EQ(textAt(10, fieldColumn, idText), idText);
  EXPECT_TRUE(blankRow(25)) << "the entry hint is gone";
  EXPECT_EQ(s.cursor().row, 10);
  EXPECT_EQ(s.cursor().col, fieldColumn);
  EXPECT_TRUE(s.cursor().visible);
  s.press(Key::Enter);

  EXPECT_TRUE(waitForMainMenu());
}

TEST_F(StartupTest, MainMenuLayout) {
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());

  int longest = 0;
  for (int n = 23; n <= 30; ++n) longest = std::max(longest, len(n));
  const MenuGeometry menu = menuGeometry(longest);
  const int right = menu.left + menu.width - 1;

  for (int r : {1, 2, 3, 4}) EXPECT_TRUE(blankRow(r)) << "row " << r << " after the title band was cleared";
  for (int r = 5; r <= 7; ++r) {
    SCOPED_TRACE("menu band row " + std::to_string(r));
    EXPECT_TRUE(shownIn(r, menu.left, right, inverse()));
    EXPECT_FALSE(shownIn(r, menu.left - 1, menu.left - 1, inverse()));
    EXPECT_FALSE(shownIn(r, right + 1, right + 1, inverse()));
  }
  EXPECT_EQ(s.columnOf(6, msg(23)), nearestEven(menu.left + (menu.width - len(23)) / 2.0));

  // A double frame as wide as the band: top row 8, sides on 9 to 18, bottom 19.
  std::string bar;
  for (int i = 0; i < menu.width - 2; ++i) bar += "═";
  EXPECT_EQ(s.text(8, menu.left, menu.width), "╔" + bar + "╗");
  EXPECT_EQ(s.text(19, menu.left, menu.width), "╚" + bar + "╝");
  for (int r = 9; r <= 18; ++r) {
    EXPECT_EQ(s.text(r, menu.left, 1), "║") << "row " << r;
    EXPECT_EQ(s.text(r, right, 1), "║") << "row " << r;
  }
  EXPECT_TRUE(shownIn(8, menu.left, right, highlight()));
  EXPECT_TRUE(shownIn(19, menu.left, right, highlight()));

  // Items 1 to 7 on rows 10 to 16, item 8 on row 17: the number in the accent
  // colour, the text in the normal one.
  const int itemColumn = menu.left + 4;
  for (int i = 1; i <= 8; ++i) {
    const int r = 9 + i;
    const int text = i == 8 ? 150 : 23 + i;
    const std::string number = "[ " + std::to_string(i) + " ]  ";
    SCOPED_TRACE("item " + std::to_string(i));
    EXPECT_EQ(textAt(r, itemColumn, number + msg(text)), number + msg(text));
    EXPECT_TRUE(shownIn(r, itemColumn, itemColumn + 4, accent()));
    EXPECT_TRUE(shownIn(r, itemColumn + 7, itemColumn + 6 + len(text), normal()));
  }
  EXPECT_EQ(s.text(18, menu.left + 1, menu.width - 2), std::string(menu.width - 2, ' '))
      << "the empty row below the last item";
  EXPECT_EQ(textAt(25, 1, msg(12)), msg(12));
  EXPECT_FALSE(s.cursor().visible);
}

}  // namespace
}  // namespace e2e

namespace e2e {
namespace {

// A terminal without colour: the bars and bands stand out in reverse video,
// normal text on the normal background does not.
TEST_F(StartupTest, MonochromeTerminalReversesOnlyBarsAndBands) {
  auto& s = start({{"TERM", "vt100"}});
  ASSERT_TRUE(startToMainMenu());
  int longest = 0;
  for (int n = 23; n <= 30; ++n) longest = std::max(longest, len(n));
  const MenuGeometry menu = menuGeometry(longest);
  auto reversed = [&](int r, int c) { return s.cell(r, c).reverse; };
  EXPECT_TRUE(reversed(6, menu.left)) << "menu band";
  EXPECT_TRUE(reversed(6, menu.left + menu.width - 1)) << "menu band";
  EXPECT_FALSE(reversed(6, menu.left - 1)) << "beside the band";
  EXPECT_FALSE(reversed(10, menu.left + 11)) << "item text";
  EXPECT_FALSE(reversed(8, menu.left)) << "frame";
  EXPECT_FALSE(reversed(25, 1)) << "prompt row";
  EXPECT_FALSE(reversed(22, 40)) << "empty screen";
}

}  // namespace
}  // namespace e2e

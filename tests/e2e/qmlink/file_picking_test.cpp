// Where a saved file went, shown above the data output menu, and a data file
// picked from the list with the arrow keys.
#include <filesystem>

#include "qmlink/data_set_test.h"

namespace e2e {
namespace {

using FilePickingTest = DataSetTest;

constexpr int kPromptRow = 10, kBottomRow = 25;

TEST_F(FilePickingTest, TheDataOutputMenuShowsWhereASaveWent) {
  work.write("DATA/ONEBYTE.DAT", sampleContent("ONEBYTE.DAT"));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(loadByName("onebyte"));
  s.type("1");
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 149));
  s.type("run1");
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(73));
  ASSERT_TRUE(work.exists("DATA/RUN1.DAT"));
  const std::string host = (std::filesystem::canonical(work.path()) / "DATA/RUN1.DAT").string();
  const std::string notice = ("C:\\DATA\\RUN1.DAT = " + host).substr(0, 79);
  EXPECT_EQ(s.text(1, 1, static_cast<int>(notice.size())), notice) << s.screenDump();
  EXPECT_EQ(s.text(1, 80, 1), " ");  // cut before the last column
  // The next menu key's screen goes without it.
  s.type("4");
  ASSERT_TRUE(waitForMainMenu());
  EXPECT_EQ(s.text(1, 1, 17), std::string(17, ' '));
}

// Names "<prefix>000" and on, `count` of them, each a data file of 200 readings.
void writeNumberedFiles(WorkDir& work, const std::string& content, int count, int digits) {
  for (int i = 0; i < count; ++i) {
    std::string number = std::to_string(i);
    number.insert(0, static_cast<size_t>(digits) - number.size(), '0');
    work.write("DATA/F" + number + ".DAT", content);
  }
}

class ListKeysTest : public FilePickingTest {
 protected:
  // From the main menu: item 3 up to the list's prompt; the listing's colour.
  ::testing::AssertionResult openList() {
    session->type("3");
    if (auto prompt = waitForMessageAt(kBottomRow, 5); !prompt) return prompt;
    plain_ = session->cell(1, 1).shownBg();
    return ::testing::AssertionSuccess();
  }
  bool highlighted(int r, int c) const { return session->cell(r, c).shownBg() != plain_; }
  // Presses `key` and waits until the highlight stands at (r, c), `columns`
  // wide, and (unless empty) row 1 begins with `firstOnTop`.
  ::testing::AssertionResult pressTo(Key key, int r, int c, int columns = 12, const std::string& firstOnTop = "") {
    session->press(key);
    return session->waitUntil("the highlight at " + std::to_string(r) + "," + std::to_string(c), [&] {
      return highlighted(r, c) && highlighted(r, c + columns - 1) && !highlighted(r, c + columns) &&
             (c == 1 || !highlighted(r, c - 1)) &&
             (firstOnTop.empty() || session->text(1, 1, static_cast<int>(firstOnTop.size())) == firstOnTop);
    });
  }
  // Enter, the data output menu, and the name of the data set loaded.
  std::string enterAndLoadedName() {
    session->press(Key::Enter);
    if (!waitForMenu(73)) return "(no data output menu)";
    std::vector<std::string> report;
    if (!configurationReportOnScreen(report)) return "(no report)";
    const std::string name = labelValue(report, 0);
    session->type("9");
    return waitForMainMenu() ? name : "(no main menu)";
  }
  int plain_ = 0;
};

// Twelve names in three rows of four: the first arrow key shows the first
// name, and the keys go along the rows and up and down them.
TEST_F(ListKeysTest, TheKeysGoAlongAndUpAndDownTheRowsOfTwelveNames) {
  writeNumberedFiles(work, sampleContent("ONEBYTE.DAT"), 12, 2);
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(openList());
  EXPECT_EQ(s.text(3, 55, 12), "F11     .DAT") << s.screenDump();
  EXPECT_FALSE(highlighted(1, 1));
  ASSERT_TRUE(pressTo(Key::Down, 1, 1));  // shown on the first name, not moved
  EXPECT_FALSE(highlighted(2, 1));
  ASSERT_TRUE(pressTo(Key::Right, 1, 19));
  ASSERT_TRUE(pressTo(Key::Down, 2, 19));
  ASSERT_TRUE(pressTo(Key::Up, 1, 19));
  ASSERT_TRUE(pressTo(Key::End, 3, 55));
  ASSERT_TRUE(pressTo(Key::Home, 1, 1));
  ASSERT_TRUE(pressTo(Key::PageDown, 3, 1));
  ASSERT_TRUE(pressTo(Key::Left, 2, 55));
  EXPECT_EQ(enterAndLoadedName(), "F07");

  // Typing takes the highlight away; the next arrow key shows the first name again.
  ASSERT_TRUE(openList());
  ASSERT_TRUE(pressTo(Key::End, 3, 55));
  s.type("x");
  ASSERT_TRUE(s.waitUntil("no highlight", [&] { return !highlighted(3, 55); }));
  s.press(Key::Backspace);
  ASSERT_TRUE(pressTo(Key::Right, 1, 1));
  ASSERT_TRUE(pressTo(Key::Right, 1, 19));
  EXPECT_EQ(enterAndLoadedName(), "F01");

  // Before an arrow key the typed name works as it always did.
  ASSERT_TRUE(openList());
  s.type("f05");
  EXPECT_EQ(enterAndLoadedName(), "F05");
}

// Two hundred names take 50 rows: the list scrolls with the highlight, and
// every name can be reached.
TEST_F(ListKeysTest, EveryNameOfTwoHundredCanBeReached) {
  writeNumberedFiles(work, sampleContent("ONEBYTE.DAT"), 200, 3);
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(openList());
  // As listed: the last 23 rows above the free bytes.
  EXPECT_EQ(s.text(1, 1, 4), "F108") << s.screenDump();
  EXPECT_EQ(s.text(23, 55, 4), "F199");
  ASSERT_TRUE(pressTo(Key::End, 23, 55));
  EXPECT_EQ(enterAndLoadedName(), "F199");

  ASSERT_TRUE(openList());
  ASSERT_TRUE(pressTo(Key::Down, 1, 1, 12, "F000"));  // the first name: the list scrolls back to it
  EXPECT_TRUE(s.waitUntil("row 23 scrolled too", [&] { return s.text(23, 55, 4) == "F091"; }));
  EXPECT_FALSE(bytesFreeShown(24).empty()) << s.screenDump();
  ASSERT_TRUE(pressTo(Key::Right, 1, 19));
  ASSERT_TRUE(pressTo(Key::PageDown, 1, 19, 12, "F092"));  // a screenful: row 1 shows row 24 of the list
  ASSERT_TRUE(pressTo(Key::Up, 1, 19, 12, "F088"));  // one row up: the list scrolls a row
  EXPECT_EQ(enterAndLoadedName(), "F089");

  ASSERT_TRUE(openList());
  ASSERT_TRUE(pressTo(Key::Home, 1, 1));
  for (int i = 0; i < 23; ++i) s.press(Key::Down);
  ASSERT_TRUE(pressTo(Key::Down, 23, 1, 12, "F008"));  // the 25th row of the list, on the last row shown
  EXPECT_EQ(enterAndLoadedName(), "F096");
}

// A listed name that the name field could not take, longer than 8
// characters or with more dots, is highlighted whole and picked it loads
// that very file.
TEST_F(ListKeysTest, ALongOrDottedNameLoadsItsFile) {
  work.write("DATA/LONGFILENAME12.DAT", sampleContent("ONEBYTE.DAT"));
  work.write("DATA/TWO.DAT", sampleContent("ONEBYTE.DAT"));
  work.write("DATA/TWO.DOTS.DAT", sampleContent("TWOBYTE.DAT"));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(openList());
  EXPECT_EQ(s.row(1).substr(0, 60), "LONGFILENAME12.DAT      TWO     .DAT      TWO.DOTS.DAT      ") << s.screenDump();
  ASSERT_TRUE(pressTo(Key::Down, 1, 1, 18));
  EXPECT_EQ(enterAndLoadedName(), "LONGFILENAME12");

  ASSERT_TRUE(openList());
  ASSERT_TRUE(pressTo(Key::Right, 1, 1, 18));
  ASSERT_TRUE(pressTo(Key::Right, 1, 25));
  ASSERT_TRUE(pressTo(Key::Right, 1, 43));
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(73));
  std::vector<std::string> report;
  ASSERT_TRUE(configurationReportOnScreen(report));
  EXPECT_EQ(labelValue(report, 0), "TWO.DOTS");
  EXPECT_EQ(labelValue(report, 11), " 500");  // TWO.DOTS.DAT's, not TWO.DAT's 200
}

}  // namespace
}  // namespace e2e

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

TEST_F(FilePickingTest, DownTwiceAndEnterLoadsTheThirdNameOfTheList) {
  for (const char* file : {"KIND49.DAT", "ONEBYTE.DAT", "TWOBYTE.DAT"})
    work.write(std::string("DATA/") + file, sampleContent(file));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  s.type("3");
  ASSERT_TRUE(waitForMessageAt(kBottomRow, 5));
  const int plain = s.cell(1, 1).shownBg();
  const auto highlighted = [&](int col) { return s.cell(1, col).shownBg() != plain; };
  EXPECT_FALSE(highlighted(1));
  s.press(Key::Down, 2);
  ASSERT_TRUE(s.waitUntil("the third name highlighted", [&] { return highlighted(37); }));
  EXPECT_FALSE(highlighted(19));
  s.type("x");  // typing takes the highlight away
  ASSERT_TRUE(s.waitUntil("no highlight", [&] { return !highlighted(37); }));
  s.press(Key::Backspace);
  s.press(Key::Home);
  s.press(Key::Up);  // at the top it stays
  s.press(Key::Down, 2);
  ASSERT_TRUE(s.waitUntil("the third name highlighted", [&] { return highlighted(37); }));
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(73));
  std::vector<std::string> report;
  ASSERT_TRUE(configurationReportOnScreen(report));
  EXPECT_EQ(labelValue(report, 0), "TWOBYTE");
}

}  // namespace
}  // namespace e2e

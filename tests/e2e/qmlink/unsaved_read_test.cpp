// A read of the instrument that was never saved is named above the exit
// question; once it is saved, the question stands alone.
#include <regex>

#include "qmlink/data_set_test.h"

namespace e2e {
namespace {

using UnsavedReadTest = DataSetTest;

constexpr int kBottomRow = 25;

TEST_F(UnsavedReadTest, TheExitQuestionNamesTheReadUntilItIsSaved) {
  ASSERT_TRUE(startSimulator({"--file", sample("ONEBYTE.DAT")}));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(wakeUp("1"));
  readThroughToDataOutputMenu(2);
  const std::string question = msg(179) + "   " + msg(180) + "   " + msg(182);
  const auto asked = [&] { return textAt(kBottomRow, 1, question) == question; };

  s.type("4");
  ASSERT_TRUE(waitForMenu(23));
  s.type("8");
  ASSERT_TRUE(s.waitUntil("the exit question", asked));
  ASSERT_TRUE(s.settle());
  EXPECT_TRUE(std::regex_match(s.row(kBottomRow - 1),
                               std::regex(R"(The data read at \d\d:\d\d:\d\d is not saved\. *)")))
      << s.screenDump();

  s.type(msg(182));
  ASSERT_TRUE(waitForMenu(23));
  EXPECT_TRUE(blankRow(kBottomRow - 1)) << s.screenDump();
  s.type("6");  // the data set held, saved from its data output menu
  ASSERT_TRUE(waitForMenu(73));
  s.type("1");
  ASSERT_TRUE(waitForMessageAt(10, 149));
  s.type("KEPT");
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(73));
  ASSERT_TRUE(work.exists("DATA/KEPT.DAT"));

  s.type("4");
  ASSERT_TRUE(waitForMenu(23));
  s.type("8");
  ASSERT_TRUE(s.waitUntil("the exit question", asked));
  ASSERT_TRUE(s.settle());
  EXPECT_TRUE(blankRow(kBottomRow - 1)) << s.screenDump();
  s.type(msg(180));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitStatus()->describe(), "exit code 0");
}

}  // namespace
}  // namespace e2e

// Main menu keys without an action of their own.
#include <functional>

#include "qmlink/qmlink_test.h"

namespace e2e {
namespace {

using MainMenuKeysTest = QmlinkTest;

TEST_F(MainMenuKeysTest, KeysWithoutAnActionBeepAndLeaveTheMenuAsDrawn) {
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  const auto menu = s.rows();

  const struct {
    const char* name;
    std::function<void()> press;
  } keys[] = {
      {"9", [&] { s.type("9"); }},
      {"a letter", [&] { s.type("a"); }},
      {"F1", [&] { s.press(Key::F1); }},
      {"cursor up", [&] { s.press(Key::Up); }},
  };
  for (const auto& key : keys) {
    SCOPED_TRACE(key.name);
    const int before = beeps();
    key.press();
    EXPECT_TRUE(waitForBeeps(before + 1));
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(beeps(), before + 1);
    EXPECT_EQ(s.rows(), menu) << s.screenDump();
  }
}

TEST_F(MainMenuKeysTest, OutputWithoutADataSetBeepsAndStaysInTheMainMenu) {
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());

  const int before = beeps();
  s.type("6");
  EXPECT_TRUE(waitForBeeps(before + 1));
  ASSERT_TRUE(waitForMainMenu());
  EXPECT_EQ(s.columnOf(6, msg(73)), 0) << "not the data output menu";

  // Key 8 asks the main menu's exit question only there.
  s.type("8");
  EXPECT_TRUE(waitForMessageAt(25, 179));
}

}  // namespace
}  // namespace e2e

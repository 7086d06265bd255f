// Main menu keys without an action of their own, in the forms terminals send them.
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
    int beeps;
  } keys[] = {
      {"9", [&] { s.type("9"); }, 1},
      {"a letter", [&] { s.type("a"); }, 1},
      {"Esc", [&] { s.press(Key::Esc); }, 1},
      {"F1", [&] { s.press(Key::F1); }, 1},
      {"cursor up", [&] { s.press(Key::Up); }, 1},
      // Either form of a key, whichever mode the terminal is in.
      {"cursor up, application form", [&] { s.type("\x1bOA"); }, 1},
      {"cursor up, normal form", [&] { s.type("\x1b[A"); }, 1},
      {"Ctrl+cursor left", [&] { s.type("\x1b[1;5D"); }, 1},
      {"F1 as ESC [ 11 ~", [&] { s.type("\x1b[11~"); }, 1},
      {"F1 of the Linux console", [&] { s.type("\x1b[[A"); }, 1},
      {"Shift+Delete", [&] { s.type("\x1b[3;2~"); }, 1},
      {"a sequence no key sends", [&] { s.type("\x1b[99~"); }, 0},
      {"a character code page 437 lacks", [&] { s.type("€"); }, 1},
  };
  for (const auto& key : keys) {
    SCOPED_TRACE(key.name);
    const int before = beeps();
    key.press();
    EXPECT_TRUE(waitForBeeps(before + key.beeps));
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(beeps(), before + key.beeps);
    EXPECT_EQ(s.rows(), menu) << s.screenDump();
  }
}

TEST_F(MainMenuKeysTest, WithTheSoundOffNoKeyRingsTheBell) {
  work.replace("QMLINK.CFG", "SOUND=bell", "SOUND=off");
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  const auto menu = s.rows();
  for (const char* key : {"9", "€"}) {
    SCOPED_TRACE(key);
    s.type(key);
    ASSERT_TRUE(s.settle(500ms));
    EXPECT_EQ(s.bells(), 0);
    EXPECT_EQ(s.rows(), menu) << s.screenDump();
  }
}

// A Latin-1 terminal, or Alt sending 8-bit bytes: bytes that are no UTF-8
// character, each refused with a Beep, however many come.
TEST_F(MainMenuKeysTest, BytesThatAreNoCharacterAreEachRefused) {
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  const auto menu = s.rows();
  const int before = beeps();
  constexpr int kBytes = 120;
  for (int i = 0; i < kBytes; ++i) {
    s.type("\xE9");  // e-acute in Latin-1
    s.pass(50ms);
  }
  EXPECT_TRUE(s.waitForBells((before + kBytes) * kBellsPerBeep, 30s));
  ASSERT_TRUE(s.settle());
  EXPECT_TRUE(s.running()) << s.screenDump();
  EXPECT_EQ(beeps(), before + kBytes);
  EXPECT_EQ(s.rows(), menu) << s.screenDump();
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

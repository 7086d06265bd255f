// Editing keys in a typed entry field, in both forms terminals send the
// cursor keys (normal "ESC [ D" and application "ESC O D").
#include "qmlink/qmlink_test.h"

namespace e2e {
namespace {

using EntryKeysTest = QmlinkTest;

TEST_F(EntryKeysTest, CursorLeftTakesBackTheLastCharacterInEitherForm) {
  auto& s = start();
  for (int question : {17, 18}) {
    ASSERT_TRUE(waitForMessageAt(10, question));
    s.press(Key::Enter);
  }
  ASSERT_TRUE(waitForMessageAt(10, 21));  // the identification text
  const int field = len(21) + 5;
  s.type("ab");
  ASSERT_TRUE(s.settle());

  const struct {
    const char* form;
    const char* bytes;
    const char* shown;  // the first two cells of the field afterwards
  } lefts[] = {
      {"normal", "\x1b[D", "a "},
      {"application", "\x1bOD", "  "},
  };
  for (const auto& left : lefts) {
    SCOPED_TRACE(left.form);
    const int column = s.cursor().col;
    s.type(left.bytes);
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(s.text(10, field, 2), left.shown) << s.screenDump();
    EXPECT_EQ(s.cursor().col, column - 1);
  }
  s.type("c\r");
  ASSERT_TRUE(waitForMainMenu());
  EXPECT_EQ(s.bells(), 0) << "no key was refused";
}

}  // namespace
}  // namespace e2e

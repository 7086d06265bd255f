#include "ui/field_entry.h"

#include <gtest/gtest.h>

#include "support/program_fixture.h"
#include "ui/console.h"

namespace qm {
namespace {

using test::ProgramFixture;

constexpr FieldKind Str = FieldKind::Text, Num = FieldKind::Number, Int = FieldKind::Integer;
const char* NameOf(FieldKind kind) { return kind == Str ? "Str" : kind == Num ? "Num" : "Int"; }

struct EntryCase {
  FieldKind kind;
  int maxLength;
  bool keepDefault, zeroAllowed;
  const char* fieldDefault;
  const char* typed;     // keys, Enter included
  const char* accepted;  // the value returned, or nullptr when refused
  const char* notice;    // bottom row after a refusal ("" for a Beep alone)
};

const EntryCase kCases[] = {
    {Str, 9, false, false, "", "abcdefghij\r", nullptr, ""},  // ten characters for nine
    {Str, 9, false, false, "", "\r", nullptr, ""},
    {Num, 9, false, false, "", "0.0\r", "0.0", nullptr},
    {Num, 9, false, true, "", "00.00\r", "00.00", nullptr},
    {Num, 9, false, false, "", "0.000\r", nullptr, "M3"},
    {Num, 9, false, false, "", "00\r", nullptr, "M3"},
    {Num, 9, false, false, "", "abc\r", nullptr, "M3"},
    {Num, 9, false, false, "", "12abc\r", "12abc", nullptr},
    {Int, 9, false, false, "", "7\r", "7", nullptr},
    {Int, 9, false, false, "", "7.5\r", nullptr, "M1"},
    {Int, 9, false, false, "", "00\r", nullptr, "M1"},
    {Int, 9, false, false, "", "0\r", nullptr, "M2"},
    {Int, 9, false, true, "", "0\r", "0", nullptr},
    {Str, 9, false, false, "", "0\r", nullptr, "M2"},
    {Str, 9, false, false, "", "00\r", "00", nullptr},
    {Str, 20, false, false, "", "two,words\r", "two", nullptr},
    {Str, 20, false, false, "", "\"a,b\"\r", "a,b", nullptr},
    {Str, 20, false, false, "", "a\"b\r", nullptr, ""},  // a quote never reaches a file
    {Int, 3, true, false, "too long 7.5", "\r", "too long 7.5", nullptr},
    {Str, 9, false, false, "", "abx\x08" "c\r", "abc", nullptr},
    {Str, 9, false, false, "", "abx\x1b" "de\r", "de", nullptr},
};

TEST(AskField, ChecksTheEntryAgainstTheFieldKind) {
  for (const EntryCase& c : kCases) {
    SCOPED_TRACE(std::string(NameOf(c.kind)) + " '" + c.typed + "'");
    ProgramFixture f;
    f.os.keys.type(c.typed);
    f.p.screen.moveCursor(10, 5);
    try {
      const std::string value = AskField(f.p, c.kind, c.maxLength, {c.fieldDefault, c.keepDefault, c.zeroAllowed});
      ASSERT_NE(c.accepted, nullptr) << "accepted " << value;
      EXPECT_EQ(value, c.accepted);
      EXPECT_EQ(f.beeps(), 0);
    } catch (const fake::ScriptExhausted&) {
      // Refused: the field is offered again and waits for the next entry.
      ASSERT_EQ(c.accepted, nullptr) << "refused";
      EXPECT_EQ(f.row(25), c.notice);
      EXPECT_EQ(f.beeps(), 1);
    }
  }
}

// Each field checks by the kind it is asked with, whatever the field before it was.
TEST(AskField, EachFieldChecksByItsOwnKind) {
  ProgramFixture f;
  f.os.keys.type("\r");
  f.p.screen.moveCursor(10, 5);
  EXPECT_EQ(AskField(f.p, Int, 4, FieldOptions::Keep()), "");
  f.os.keys.type("ab\r");
  EXPECT_EQ(AskField(f.p, Str, 4), "ab");  // an integer field would refuse it
  f.os.keys.type("12\r");
  EXPECT_EQ(AskField(f.p, Int, 4), "12");
  EXPECT_EQ(f.beeps(), 0);
}

TEST(AskField, DrawsTheBracketedBarAroundTheDefault) {
  ProgramFixture f;
  f.p.setup.reverseColour = 7;
  f.p.setup.backgroundColour = 1;
  f.p.screen.moveCursor(10, 5);
  f.os.keys.type("X");  // typed over the default's first character; then the script ends
  EXPECT_THROW(AskField(f.p, Str, 9, FieldOptions::Keep("abc")), fake::ScriptExhausted);
  EXPECT_EQ(f.row(10), "   {Xbc      }");
  for (int col = 4; col <= 14; ++col) {
    EXPECT_EQ(f.p.screen.at(10, col).bg, 7) << col;
    EXPECT_EQ(f.p.screen.at(10, col).fg, 1) << col;
  }
  EXPECT_EQ(f.p.screen.cursorCol(), 6);
}

// The line holds more than the field's row can show: what does not fit is
// held without being drawn (the row below and the columns past the field's
// blanking stay as they were, also after a refusal), and Backspace, Esc and
// the cursor agree with what is shown.
struct WideTypingFixture : ProgramFixture {
  explicit WideTypingFixture(const std::string& keys) {
    for (int r = 9; r <= 11; ++r) {
      p.screen.moveCursor(r, 1);
      p.screen.write(std::string(80, static_cast<char>('0' + r)));
    }
    before = p.screen;
    p.screen.moveCursor(10, 50);
    os.keys.press(keys);
  }
  ::testing::AssertionResult besideUnchanged() const {
    for (int r : {9, 11})
      if (p.screen.rowText(r) != before.rowText(r)) return ::testing::AssertionFailure() << "row " << r;
    for (int c : {79, 80})
      if (!(p.screen.at(10, c) == before.at(10, c))) return ::testing::AssertionFailure() << "column " << c;
    return ::testing::AssertionSuccess();
  }
  static constexpr int kLength = 8;  // the field's characters
  ScreenBuffer before;
};

TEST(AskField, TypingPastTheRowsEndTouchesNothingBeyondIt) {
  const std::string forty = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMN";
  const struct {
    const char* what;
    std::string keys;
    std::string shown;     // columns 50 to 78 before Enter, trailing blanks dropped
    const char* accepted;  // nullptr: refused as too long
  } cases[] = {
      {"forty characters", forty, forty.substr(0, 29), nullptr},
      {"forty, all but three taken back", forty + std::string(37, '\b'), "abc", "abc"},
      {"forty taken back by Esc", forty + "\x1b" "xy", "xy", "xy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WideTypingFixture typing(c.keys);
    EXPECT_THROW(AskField(typing.p, Str, WideTypingFixture::kLength), fake::ScriptExhausted);  // waiting for Enter
    std::string row = typing.p.screen.rowText(10).substr(49, 29);
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_EQ(row, c.shown);
    EXPECT_EQ(typing.p.screen.cursorRow(), 10);
    EXPECT_EQ(typing.p.screen.cursorCol(), 50 + static_cast<int>(c.shown.size()));
    EXPECT_TRUE(typing.besideUnchanged());

    WideTypingFixture entered(c.keys + "\r");
    if (c.accepted) {
      EXPECT_EQ(AskField(entered.p, Str, WideTypingFixture::kLength), c.accepted);
    } else {
      EXPECT_THROW(AskField(entered.p, Str, WideTypingFixture::kLength), fake::ScriptExhausted);  // offered again
      EXPECT_EQ(entered.beeps(), 1);
    }
    EXPECT_TRUE(entered.besideUnchanged());
  }
}

}  // namespace
}  // namespace qm

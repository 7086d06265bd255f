// The language selection on the fakes: the keys that choose each language,
// the pointer, the refused keys, and what is loaded and kept.
#include "screens/language_selection.h"

#include <gtest/gtest.h>

#include <string>

#include "control.h"
#include "support/installed_files.h"
#include "support/program_fixture.h"
#include "shell/error_handler.h"

namespace qm {
namespace {

const std::string kUp("\0H", 2), kDown("\0P", 2), kRight("\0M", 2);
const char* const kCodes[] = {"ENG", "FRN", "DEU", "SWD", "SPN", "ITL", "NED", "MAG", "POL"};

// Presses keys one by one; code 0 and the character after it are one key
// (a key without a character).
void PressKeys(fake::FakeKeyboard& keys, const std::string& script) {
  for (size_t i = 0; i < script.size();) {
    const size_t length = script[i] == '\0' && i + 1 < script.size() ? 2 : 1;
    keys.pressKey(script.substr(i, length));
    i += length;
  }
}

// A program after start-up in English, with a language file for each of
// the nine languages whose message 31 is the language's code.
struct LanguageFixture : test::ProgramFixture {
  LanguageFixture() {
    p.handler.errorHandler = ErrorHandler;
    p.menu.currentMenu = kSetupMenu;
    p.setup.languageFile = "QM7ENG.TXT";
    for (const char* code : kCodes) os.files.files[std::string("QM7") + code + ".TXT"] = test::LanguageFileText({{31, code}});
  }
  // Runs the selection on the pressed keys; false when it was still waiting
  // when they ran out.
  bool run() {
    try {
      SelectLanguage(p);
    } catch (const fake::ScriptExhausted&) {
      return false;
    }
    return true;
  }
  // Whether the pointer stands on row r.
  bool pointerAt(int r) const { return p.screen.at(r, 26).ch == 0x10; }
};

TEST(SelectLanguage, LettersAndThePointerChooseTheLanguage) {
  const struct {
    const char* what;
    std::string keys;
    std::string code;
    int beeps;
  } cases[] = {
      {"e then n", "en", "ENG", 0},
      {"e then s", "es", "SPN", 0},
      {"E then S", "ES", "SPN", 0},
      {"a lower-case s", "s", "SWD", 0},
      {"one letter each", "m", "MAG", 0},
      {"Enter on the first row", "\r", "ENG", 0},
      {"down twice", kDown + kDown + "\r", "DEU", 0},
      {"up from English wraps to Polska", kUp + "\r", "POL", 0},
      {"down from Polska wraps to English", kUp + kDown + "\r", "ENG", 0},
      {"other keys without a character leave the pointer", kDown + kRight + "\r", "FRN", 0},
      // Refused: the list and the pointer stay, and the next key counts.
      {"a letter of no language", "x" + kDown + "\r", "FRN", 1},
      {"e then another letter", "ezp", "POL", 1},
      {"e then a cursor key", "e" + kDown + "\r", "ENG", 1},
      {"e then e", "eeen", "ENG", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LanguageFixture f;
    PressKeys(f.os.keys, c.keys);
    EXPECT_TRUE(f.run());
    EXPECT_EQ(f.os.keys.pending(), 0u);
    EXPECT_EQ(f.os.files.reads.back(), "QM7" + c.code + ".TXT");
    EXPECT_EQ(f.p.setup.languageFile, "QM7" + c.code + ".TXT");
    EXPECT_EQ(f.p.message(31), c.code);  // loaded at once
    EXPECT_TRUE(f.p.setupChanged);
    EXPECT_EQ(f.beeps(), c.beeps);
  }
}

TEST(SelectLanguage, TheListUnderTheTitleBandAndThePointerThatMoves) {
  LanguageFixture f;
  PressKeys(f.os.keys, kUp);
  EXPECT_FALSE(f.run());
  EXPECT_EQ(f.row(2).substr(24), "QM-7 Computer Interface System");
  const char* const names[] = {"English", "Fran\x87" "ais", "Deutsch", "Svenska", "Espa\xA4" "ol",
                               "Italiano", "Nederlands", "Magyar", "Polska"};
  const int keyLetters[] = {2, 1, 1, 1, 2, 1, 1, 1, 1};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(names[i]);
    const int r = 7 + 2 * i;
    EXPECT_EQ(f.row(r).substr(28), names[i]);
    const Cell& key = f.p.screen.at(r, 29 + keyLetters[i] - 1);
    const Cell& rest = f.p.screen.at(r, 29 + keyLetters[i]);
    EXPECT_EQ(key.bg, f.p.setup.reverseColour);  // the letters to type, inverse
    EXPECT_EQ(rest.fg, f.p.setup.normalColour);
    EXPECT_EQ(rest.bg, f.p.setup.backgroundColour);
  }
  EXPECT_EQ(f.row(25), "M170");
  EXPECT_TRUE(f.pointerAt(23));  // up from English: Polska
  EXPECT_FALSE(f.pointerAt(7));
}

// A language file that is not there: the notice, the language in use stays;
// the setup is marked all the same.
TEST(SelectLanguage, AMissingFileKeepsTheLanguageInUse) {
  LanguageFixture f;
  f.os.files.files.erase("QM7NED.TXT");
  f.p.messages.entries[31] = "English title";
  f.os.keys.press("n");
  EXPECT_TRUE(f.run());
  EXPECT_EQ(f.p.setup.languageFile, "QM7ENG.TXT");
  EXPECT_EQ(f.shownRow(25), "M57");
  EXPECT_EQ(f.p.message(31), "English title");
  EXPECT_TRUE(f.p.setupChanged);
}

}  // namespace
}  // namespace qm

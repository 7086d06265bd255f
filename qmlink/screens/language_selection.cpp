#include "screens/language_selection.h"

#include <iterator>
#include <string>

#include "config/textforms.h"
#include "messages/language_loader.h"
#include "ui/console.h"
#include "ui/title_band.h"

namespace qm {
namespace {

// The languages in screen order, each under its own name (fixed texts, so
// they can be read whatever language is loaded): the part in the inverse
// colours is the key to type.
struct Language {
  const char* keys;
  const char* rest;
  const char* code;  // the language file is "QM7" + code + ".TXT"
};
constexpr Language kLanguages[] = {
    {"En", "glish", "ENG"},          {"F", "ran\x87" "ais", "FRN"}, {"D", "eutsch", "DEU"},
    {"S", "venska", "SWD"},          {"Es", "pa\xA4" "ol", "SPN"},  {"I", "taliano", "ITL"},
    {"N", "ederlands", "NED"},       {"M", "agyar", "MAG"},         {"P", "olska", "POL"},
};
constexpr int kLanguageCount = static_cast<int>(std::size(kLanguages));

constexpr int kFirstListRow = 7, kListColumn = 29, kPointerColumn = 26;
constexpr char kPointer[] = "\x10";  // a triangle pointing right

// The language a one-letter key names; "" for none. "E" is not one of them:
// it needs a second key.
std::string LanguageOfLetter(const std::string& k) {
  for (const Language& language : kLanguages) {
    const std::string keys = UpperCase(language.keys);
    if (keys.size() == 1 && keys == k) return language.code;
  }
  return "";
}

std::string LanguageAfterE(const std::string& k) {
  if (k == "N") return "ENG";
  if (k == "S") return "SPN";
  return "";
}

// Waits for one key and reads the language it chooses: its letters, or
// Enter for the language of the pointer's row. Keys without a character move
// the pointer (cursor up and down, wrapping round the list); every other key
// is refused and the list stays as it is.
std::string ChosenLanguage(Program& p) {
  const int firstPointerRow = p.layout.topRow + 2;
  const int lastPointerRow = firstPointerRow + 2 * (kLanguageCount - 1);
  int pointerRow = firstPointerRow;
  SetCursor(p, pointerRow, kPointerColumn, 0);
  Print(p, kPointer);
  for (;;) {
    const std::string key = WaitKey(p);
    if (key.size() == 1) {
      const std::string k = UpperCase(key);
      std::string code;
      if (k == "E") {
        code = LanguageAfterE(UpperCase(WaitKey(p)));
      } else if (k == "\r") {
        code = kLanguages[(pointerRow - firstPointerRow) / 2].code;
      } else {
        code = LanguageOfLetter(k);
      }
      if (!code.empty()) return code;
      Beep(p);
      continue;
    }
    SetCursor(p, pointerRow, kPointerColumn, 0);
    Print(p, " ");
    if (key[1] == 'H') pointerRow = pointerRow == firstPointerRow ? lastPointerRow : pointerRow - 2;
    if (key[1] == 'P') pointerRow = pointerRow == lastPointerRow ? firstPointerRow : pointerRow + 2;
    SetCursor(p, pointerRow, kPointerColumn, 0);
    Print(p, kPointer);
  }
}

}  // namespace

void SelectLanguage(Program& p) {
  ClearScreen(p);
  ShowTitle(p);
  for (int i = 0; i < kLanguageCount; ++i) {
    SetCursor(p, kFirstListRow + 2 * i, kListColumn, 0);
    SetColour(p, kInverse);
    Print(p, kLanguages[i].keys);
    SetColour(p, kNormal);
    PrintLine(p, kLanguages[i].rest);
  }
  ClearPromptLines(p, p.layout.bottomRow);
  Print(p, p.message(170));

  LoadLanguageFile(p, "QM7" + ChosenLanguage(p) + ".TXT");
  p.setupChanged = true;
}

}  // namespace qm

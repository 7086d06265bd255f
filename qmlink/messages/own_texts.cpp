/*
 * Turns a language file's name into an index shared by kOwnTextLanguages and OwnText, falling back
 * to entry 0 for an unknown name or an empty entry.
 */
#include "messages/own_texts.h"

#include <cctype>
#include <cstddef>

namespace qm {
namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// The entry index of a language file's name: "QM7" + code + ".TXT".
std::size_t LanguageIndex(std::string_view languageFile) {
  // The size test comes first, so both substr calls stay in range: "qm7deu.txt" has ten
  // characters, and its code at positions 3 to 5 gives index 2.
  if (languageFile.size() == 10 && SameLetters(languageFile.substr(0, 3), "QM7") &&
      SameLetters(languageFile.substr(6), ".TXT")) {
    for (std::size_t i = 0; i < kOwnTextLanguages.size(); ++i)
      if (SameLetters(languageFile.substr(3, 3), kOwnTextLanguages[i])) return i;
  }
  return 0;
}

}  // namespace

std::string_view InLanguage(const OwnText& text, std::string_view languageFile) {
  const std::string_view chosen = text[LanguageIndex(languageFile)];
  return chosen.empty() ? text[0] : chosen;
}

}  // namespace qm

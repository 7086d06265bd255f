#pragma once
// The program's own texts beside the language files: short words that no
// language file holds (the host's reasons under a message, the notice of an
// unsaved read), one entry a language, chosen by the language file in use.
// Installations keep their language files as they are; these come with the
// program.
#include <array>
#include <string_view>

namespace qm {

// The languages in the order of an OwnText's entries, each by the code of
// its language file ("QM7" + code + ".TXT").
inline constexpr std::array<std::string_view, 9> kOwnTextLanguages = {"ENG", "FRN", "DEU", "SWD", "SPN",
                                                                      "ITL", "NED", "MAG", "POL"};

// One text in the nine languages, in code page 437; an empty entry is a word
// not yet translated, shown in English.
using OwnText = std::array<std::string_view, 9>;

// The entry of `text` for the language of `languageFile` (such as
// "QM7DEU.TXT", in any case); English for a language file of another name.
std::string_view InLanguage(const OwnText& text, std::string_view languageFile);

}  // namespace qm

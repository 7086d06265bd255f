#pragma once
// Setup and language files for a program run on the fake file system.
#include <map>
#include <string>

#include "config/setup_files.h"

namespace qm::test {

// A language file with texts "M0" ... for `texts` messages, the given ones
// replaced, and its count item.
inline std::string LanguageFileText(const std::map<int, std::string>& texts = {}, int count = 240) {
  std::string file;
  for (int n = 0; n < count; ++n) {
    auto it = texts.find(n);
    file += "\"" + (it != texts.end() ? it->second : "M" + std::to_string(n)) + "\"\r\n";
  }
  return file + std::to_string(count + 1) + "\r\n";
}

// The answer letters a run needs to leave the program.
inline const std::map<int, std::string> kAnswerLetters = {{180, "Y"}, {182, "N"}};

inline std::string SetupFileText(const ProgramSetup& s = ProgramSetup{}, int check = 66) {
  return FormatProgramSetup(s, check);
}

}  // namespace qm::test

#pragma once
// Reading the program's item files (language files, setup files) the way the
// program does, so tests can look up the texts it is going to show.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

// The items of a file: separated by commas or line ends; a double-quoted item
// may hold commas and runs to the next quote; an unquoted item runs to the next
// comma or line end. Texts stay in code page 437.
std::vector<std::string> parseItems(std::string_view content);

std::string readFile(const std::filesystem::path& path);

// The texts of a language file, message n being item n.
class LanguageFile {
 public:
  explicit LanguageFile(const std::filesystem::path& path);
  // Message n in code page 437 (throws when the file has no such item).
  const std::string& cp437(int n) const;
  // Message n as the terminal shows it.
  std::string operator()(int n) const;
  // Length in screen columns.
  int length(int n) const { return static_cast<int>(cp437(n).size()); }

 private:
  std::filesystem::path path_;
  std::vector<std::string> items_;
};

}  // namespace e2e

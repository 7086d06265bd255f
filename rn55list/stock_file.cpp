// The layout of RN55.DAT, a plain text file kept with any text editor:
//
//   RN55 metal film resistors, 1 %              <- any lines before "begin":
//   Drawer 3, left.                                 a heading, not read
//   begin                                       <- the word alone: values start
//   10.0    1                                   <- value in ohms, stock flag
//   4.99k   0      # ordered 2024-03            <- "#" starts a note
//   1.00M,1                                     <- blanks, tabs or a comma
//   HISTORY                                     <- the word alone: values end
//   2024-03-02 counted the drawer               <- notes, not read
//
// - Lines end with LF, CR LF or CR alone, as editors on various systems save
//   them; a UTF-8 byte order mark at the start is skipped. Blank lines and
//   notes after "#" are skipped.
// - "begin" and "HISTORY" are matched without regard to case, on a line of
//   their own (a note may follow); before "begin" the word HISTORY is heading
//   text like any other.
// - A value is digits with an optional decimal part and an optional k (or K)
//   or M: 10.2, 4990, 4.99k, 1.00M. The flag is "1" (in stock) or "0" (not).
// - The order of the lines does not matter; a value may stand only once.
// - Without HISTORY the values run to the end of the file.
#include "stock_file.h"

#include <cstdio>
#include <map>
#include <string>

#include "list_error.h"
#include "split_text.h"
#include "system_io.h"

namespace rn55 {
namespace {

constexpr std::string_view kBeginWord = "begin";
constexpr std::string_view kHistoryWord = "HISTORY";
constexpr std::string_view kInStockFlag = "1";
constexpr std::string_view kNotInStockFlag = "0";
constexpr char kNoteMark = '#';
constexpr std::size_t kLongestQuote = 30;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsWord(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(text[i]) != lower(word[i])) return false;
  }
  return true;
}

// Text from the file, quoted for a message: control and 8-bit bytes as \xNN,
// long texts cut, so that a damaged file cannot garble the terminal.
std::string Quoted(std::string_view text) {
  std::string quoted = "\"";
  for (std::size_t i = 0; i < text.size() && i < kLongestQuote; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7f) {
      quoted += static_cast<char>(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      quoted += escaped;
    }
  }
  if (text.size() > kLongestQuote) quoted += "...";
  return quoted + "\"";
}

// The next line of the text from `position` on, without its line end;
// `position` moves past the line end.
std::string_view NextLine(std::string_view text, std::size_t& position) {
  std::size_t end = text.find_first_of("\r\n", position);
  if (end == std::string_view::npos) end = text.size();
  const std::string_view line = text.substr(position, end - position);
  position = text.substr(end, 2) == "\r\n" ? end + 2 : end + 1;
  return line;
}

// Names the file and the line of a fault.
class FaultPlace {
 public:
  explicit FaultPlace(std::string_view fileName) : fileName_(fileName) {}
  ListError AtLine(int line, const std::string& problem) const {
    return ListError(fileName_ + " line " + std::to_string(line) + ": " + problem);
  }
  ListError InFile(const std::string& problem) const { return ListError(fileName_ + ": " + problem); }

 private:
  std::string fileName_;
};

StockEntry ReadEntry(std::string_view text, int line, const FaultPlace& place) {
  // The items are parted by blanks, tabs or a comma.
  const std::vector<std::string_view> items = SplitText(text, " \t,");
  if (items.size() != 2) {
    throw place.AtLine(line, "expected a value and a stock flag (1 or 0), not " + Quoted(text));
  }
  StockEntry entry;
  entry.line = line;
  try {
    entry.value = ReadValue(items[0]);
  } catch (const ItemError& e) {
    throw place.AtLine(line, Quoted(items[0]) + " " + e.what());
  }
  if (items[1] != kInStockFlag && items[1] != kNotInStockFlag) {
    throw place.AtLine(line, Quoted(items[1]) + " is not a stock flag: 1 is in stock, 0 is not");
  }
  entry.inStock = items[1] == kInStockFlag;
  return entry;
}

}  // namespace

std::vector<StockEntry> ParseStockFile(std::string_view text, std::string_view fileName) {
  const FaultPlace place(fileName);
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  std::vector<StockEntry> entries;
  int line = 0;
  int beginLine = 0;
  std::size_t position = 0;
  while (position < text.size()) {
    std::string_view content = NextLine(text, position);
    ++line;
    content = Trimmed(content.substr(0, content.find(kNoteMark)));
    if (beginLine == 0) {
      if (IsWord(content, kBeginWord)) beginLine = line;
      continue;
    }
    if (IsWord(content, kHistoryWord)) break;
    if (content.empty()) continue;
    entries.push_back(ReadEntry(content, line, place));
  }

  if (beginLine == 0) {
    throw place.InFile("no \"begin\" line (the values start after a line holding only the word begin)");
  }
  if (entries.empty()) throw place.AtLine(beginLine, "no values follow the \"begin\" line");
  std::map<CentiOhms, int> lineOfValue;
  for (const StockEntry& entry : entries) {
    const auto [first, isNew] = lineOfValue.emplace(entry.value, entry.line);
    if (!isNew) {
      throw place.AtLine(entry.line, "the value " + *FiveDigitForm(entry.value) +
                                         " is listed again (first on line " + std::to_string(first->second) + ")");
    }
  }
  return entries;
}

std::vector<StockEntry> getfile() {
  const DataFile file = ReadDataFile(kDataFileName);
  return ParseStockFile(file.text, file.name);
}

}  // namespace rn55

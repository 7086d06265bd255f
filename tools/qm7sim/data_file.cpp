/*
 * Turns a text data file into a Recording, or throws SetupError at the first problem. The whole
 * file is read into memory and split into lines; a checker that keeps the path beside the lines
 * then tests each item as it is fetched. The block values have to be parsed before the readings,
 * because the block says how many readings to expect.
 */
#include "data_file.h"

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "options.h"

namespace qm7sim {
namespace {

constexpr int kTextLines = 5;
constexpr std::streamoff kLargestFile = 16 << 20;  // far above 65535 readings

// A final newline adds no empty last line, but empty lines in between are kept, so that index + 1
// stays the line number in messages.
std::vector<std::string> SplitLines(const std::string& content) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    std::string line = content.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The line as a message shows it: short, and only printable characters.
std::string Shown(std::string_view line) {
  std::string shown;
  for (const char c : line.substr(0, 40)) shown += (c >= 32 && c < 127) ? c : '?';
  if (line.size() > 40) shown += "...";
  return shown;
}

class Lines {
 public:
  Lines(std::string path, std::vector<std::string> lines) : path_(std::move(path)), lines_(std::move(lines)) {}

  [[noreturn]] void fail(size_t index, const std::string& what) const {
    throw SetupError(path_ + " line " + std::to_string(index + 1) + ": " + what);
  }

  // text() and number() fetch their line here first, so a short file is reported and their later
  // use of lines_[index] stays in bounds.
  const std::string& at(size_t index, const char* item) const {
    if (index >= lines_.size())
      throw SetupError(path_ + ": ends after line " + std::to_string(lines_.size()) + ", before " + item +
                       " (line " + std::to_string(index + 1) + ")");
    return lines_[index];
  }

  void text(size_t index) const {
    const std::string_view t = Trimmed(at(index, "the five texts end"));
    // The size test keeps a lone quote from counting as both the opening and the closing one; ""
    // passes as an empty text.
    if (t.size() < 2 || t.front() != '"' || t.back() != '"' ||
        t.substr(1, t.size() - 2).find('"') != std::string_view::npos)
      fail(index, "a text in double quotes expected, not \"" + Shown(lines_[index]) + "\"");
  }

  long number(size_t index, const char* item, long low, long high) const {
    const std::string_view t = Trimmed(at(index, item));
    long value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars stops at the first character it cannot use, so `end` must reach the end of the
    // text: "12.5" stops at the point and is refused. A number too big for long sets `error`.
    if (t.empty() || error != std::errc() || end != t.data() + t.size() || value < low || value > high)
      fail(index, std::string(item) + " must be a whole number " + std::to_string(low) + " to " +
                      std::to_string(high) + ", not \"" + Shown(lines_[index]) + "\"");
    return value;
  }

  size_t size() const { return lines_.size(); }

 private:
  std::string path_;
  std::vector<std::string> lines_;
};

std::string ReadWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw SetupError(path + ": cannot open: " + std::strerror(errno));
  in.seekg(0, std::ios::end);
  if (in.tellg() > kLargestFile) throw SetupError(path + ": too large for a data file");
  in.seekg(0);
  std::ostringstream content;
  content << in.rdbuf();
  if (in.bad()) throw SetupError(path + ": cannot read: " + std::strerror(errno));
  return content.str();
}

}  // namespace

Recording ReadDataFile(const std::string& path) {
  const Lines lines(path, SplitLines(ReadWhole(path)));
  for (size_t i = 0; i < kTextLines; ++i) lines.text(i);

  Recording r;
  for (size_t i = 0; i < kBlockLength; ++i) {
    const std::string item = "block byte " + std::to_string(i);
    r.block[i] = static_cast<std::uint8_t>(lines.number(kTextLines + i, item.c_str(), 0, 255));
  }

  const size_t first = kTextLines + kBlockLength;
  const size_t count = static_cast<size_t>(AnnouncedCount(r.block));
  // Tested before any reading is parsed, so a cut-off file is reported with both totals. For 100
  // readings 139 lines are enough; lines beyond them are not looked at.
  if (lines.size() < first + count)
    throw SetupError(path + ": the block announces " + std::to_string(count) + " readings, the file holds " +
                     std::to_string(lines.size() > first ? lines.size() - first : 0));
  r.readings.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    const std::string item = "reading " + std::to_string(i + 1);
    r.readings.push_back(static_cast<std::int16_t>(lines.number(first + i, item.c_str(), -32768, 32767)));
  }
  return r;
}

}  // namespace qm7sim

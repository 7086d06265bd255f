/*
 * Splits the raw bytes of an item file into strings in one pass and looks messages up by a
 * zero-based number. A LanguageFile reads and parses its file while it is constructed, so later
 * changes on disk do not show in it. Lookups index the stored list, and conversion to UTF-8 is
 * done per call on a copy.
 */
#include "harness/item_file.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "harness/cp437.h"

namespace e2e {
namespace {

constexpr char kEndOfFile = 26;  // an optional DOS end-of-file byte
constexpr size_t kMaxItemLength = 255;

bool isSeparator(char c) { return c == ',' || c == '\r' || c == '\n'; }

}  // namespace

// Each round of the outer loop adds one item and then takes one separator. So `a,,b` gives three
// items with an empty one in the middle, while a line end at the very end of the file adds
// nothing.
std::vector<std::string> parseItems(std::string_view in) {
  std::vector<std::string> items;
  size_t pos = 0;
  while (pos < in.size() && in[pos] != kEndOfFile) {
    while (pos < in.size() && (in[pos] == ' ' || in[pos] == '\t')) ++pos;
    std::string item;
    if (pos < in.size() && in[pos] == '"') {
      const size_t close = in.find('"', pos + 1);
      // Without a closing quote the item runs to the end of the input. After a closing quote,
      // anything before the next separator is dropped: `"a,b" x,c` gives `a,b` and `c`.
      const size_t end = close == std::string_view::npos ? in.size() : close;
      item = std::string(in.substr(pos + 1, end - pos - 1));
      pos = end == in.size() ? end : end + 1;
      while (pos < in.size() && !isSeparator(in[pos])) ++pos;
    } else {
      const size_t start = pos;
      while (pos < in.size() && !isSeparator(in[pos])) ++pos;
      item = std::string(in.substr(start, pos - start));
    }
    if (item.size() > kMaxItemLength) item.resize(kMaxItemLength);
    items.push_back(std::move(item));
    if (pos < in.size() && in[pos] == ',') {
      ++pos;
    } else if (pos < in.size() && in[pos] == '\r') {
      ++pos;
      // CR LF counts as one line end; leaving the LF behind would produce an extra empty item.
      if (pos < in.size() && in[pos] == '\n') ++pos;
    } else if (pos < in.size() && in[pos] == '\n') {
      ++pos;
    }
  }
  return items;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

LanguageFile::LanguageFile(const std::filesystem::path& path)
    : path_(path), items_(parseItems(readFile(path))) {}

const std::string& LanguageFile::cp437(int n) const {
  if (n < 0 || static_cast<size_t>(n) >= items_.size())
    throw std::out_of_range(path_.string() + " has no message " + std::to_string(n));
  return items_[static_cast<size_t>(n)];
}

std::string LanguageFile::operator()(int n) const { return cp437ToUtf8(cp437(n)); }

}  // namespace e2e

#pragma once
// The lines of a file of one item a line, counted as its items are read, so
// that a failure's detail says which line was at fault and why
// ("DATA\RUN7.DAT, line 52: the file ends before its 65535 readings").
#include <string>
#include <string_view>

#include "platform/runtime_error.h"

namespace qm {

class LineCounter {
 public:
  explicit LineCounter(std::string_view fileName) : fileName_(fileName) {}

  // Reads the next line's item; `fileEnds` says what a file that ends there lacks.
  template <class F>
  auto read(F&& readItem, const std::string& fileEnds) -> decltype(readItem()) {
    ++line_;
    try {
      return readItem();
    } catch (RunTimeError& e) {
      if (e.number == kInputPastEnd) e.detail = "the file ends before " + fileEnds;
      e.detail = where() + (e.detail.empty() ? "" : ": " + e.detail);
      throw;
    }
  }

 private:
  std::string where() const { return LinePrefix(fileName_) + std::to_string(line_); }

  static std::string LinePrefix(std::string_view fileName) {
    return fileName.empty() ? "line " : std::string(fileName) + ", line ";
  }

  std::string_view fileName_;
  int line_ = 0;

  friend int LineOfDetail(std::string_view detail, std::string_view fileName);
};

// The line a detail made by LineCounter::read names; 0 for any other detail.
inline int LineOfDetail(std::string_view detail, std::string_view fileName) {
  const std::string prefix = LineCounter::LinePrefix(fileName);
  if (!detail.starts_with(prefix)) return 0;
  int line = 0;
  for (std::size_t i = prefix.size(); i < detail.size() && detail[i] >= '0' && detail[i] <= '9'; ++i)
    line = line * 10 + (detail[i] - '0');
  return line;
}

}  // namespace qm

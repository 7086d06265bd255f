#include "ui/line_editor.h"

#include "ui/console.h"

namespace qm {
namespace {

constexpr size_t kLongestLine = 255;

// Shows one character of the line at its place; places past the bottom of the
// screen are not shown (the line still holds them).
void show(Program& p, int row, int column, size_t index, char ch) {
  const int cols = p.screen.cols();
  const int offset = column - 1 + static_cast<int>(index);
  const int r = row + offset / cols;
  if (r > p.screen.rows()) return;
  p.screen.moveCursor(r, offset % cols + 1);
  p.screen.write(std::string_view(&ch, 1));
}

void placeCursor(Program& p, int row, int column, size_t length) {
  const int cols = p.screen.cols();
  const int offset = column - 1 + static_cast<int>(length);
  const int r = row + offset / cols;
  if (r <= p.screen.rows()) p.screen.moveCursor(r, offset % cols + 1);
}

}  // namespace

std::string ReadTypedLine(Program& p) {
  const int row = p.screen.cursorRow(), column = p.screen.cursorCol();
  std::string line;
  for (;;) {
    ReadKey(p);
    const std::string& key = p.console.lastKey;
    if (key == "\r") break;
    if (key == "\x08" || key == std::string("\0K", 2)) {
      if (!line.empty()) {
        line.pop_back();
        show(p, row, column, line.size(), ' ');
      }
    } else if (key == "\x1b") {
      for (size_t i = 0; i < line.size(); ++i) show(p, row, column, i, ' ');
      line.clear();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != 127) {
      if (line.size() < kLongestLine) {
        show(p, row, column, line.size(), key[0]);
        line.push_back(key[0]);
      }
    }
    placeCursor(p, row, column, line.size());
  }
  return line;
}

}  // namespace qm

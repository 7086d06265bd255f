#include "ui/line_editor.h"

#include <algorithm>

#include "ui/console.h"

namespace qm {
namespace {

constexpr size_t kLongestLine = 255;

// The place of the line's characters on its row: the line holds more than
// the row shows; a character past the last column a field's blanking reaches
// (it stops before lastColumn, and the screen's last column is never written,
// so it never scrolls) is held without being drawn, so a refused entry leaves
// nothing behind, and the row below is never touched.
struct LinePlace {
  int row, column, lastShown;

  LinePlace(const Program& p, int row, int column)
      : row(row), column(column), lastShown(std::min(p.layout.lastColumn - 1, p.screen.cols())) {}

  void show(Program& p, size_t index, char ch) const {
    const int c = column + static_cast<int>(index);
    if (c > lastShown) return;
    p.screen.moveCursor(row, c);
    p.screen.write(std::string_view(&ch, 1));
  }
  // The cursor after `length` characters: at the next character's place, or
  // just past the last one shown while more are held.
  void placeCursor(Program& p, size_t length) const {
    p.screen.moveCursor(row, std::min(column + static_cast<int>(length), lastShown + 1));
  }
};

}  // namespace

std::string ReadTypedLine(Program& p, int standing, ListView* list) {
  const LinePlace place(p, p.screen.cursorRow(), p.screen.cursorCol());
  const std::string cursorLeft("\0K", 2);
  ListHighlight highlight(p, list);
  if (list != nullptr) list->picked.reset();
  std::string line;
  for (;;) {
    const std::string key = ReadKey(p);
    if (key == "\r") {
      if (const ListChoice* chosen = highlight.shown()) {
        line = chosen->answer;
        list->picked = highlight.index();
      }
      break;
    }
    const bool editing = key == cursorLeft && !line.empty() && highlight.shown() == nullptr;
    if (!editing && highlight.move(key)) {
      for (size_t i = 0; i < line.size(); ++i) place.show(p, i, ' ');
      line.clear();
      place.placeCursor(p, 0);
      continue;
    }
    highlight.hide();
    if (key == "\x08" || key == cursorLeft) {
      if (!line.empty()) {
        line.pop_back();
        place.show(p, line.size(), ' ');
      }
    } else if (key == "\x1b") {
      for (size_t i = 0; i < line.size(); ++i) place.show(p, i, ' ');
      line.clear();
    } else if (key.size() == 1 && static_cast<unsigned char>(key[0]) >= 32 && key[0] != 127) {
      if (line.size() < kLongestLine) {
        for (; standing > 0; --standing) place.show(p, static_cast<size_t>(standing - 1), ' ');
        place.show(p, line.size(), key[0]);
        line.push_back(key[0]);
      }
    }
    place.placeCursor(p, line.size());
  }
  return line;
}

}  // namespace qm

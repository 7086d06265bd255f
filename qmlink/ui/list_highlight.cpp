#include "ui/list_highlight.h"

#include <algorithm>

#include "ui/console.h"

namespace qm {

int ListHighlight::rowStep() const {
  int step = 0;
  for (const ListChoice& c : choices_) step += c.row == choices_.front().row ? 1 : 0;
  return std::max(step, 1);
}

bool ListHighlight::move(const std::string& key) {
  if (key.size() != 2 || key[0] != '\0' || choices_.empty()) return false;
  const int last = static_cast<int>(choices_.size()) - 1;
  int to = static_cast<int>(index_);
  switch (key[1]) {
    case 'H': to -= 1; break;          // Up
    case 'P': to += 1; break;          // Down
    case 'I': to -= rowStep(); break;  // Page Up
    case 'Q': to += rowStep(); break;  // Page Down
    case 'G': to = 0; break;           // Home
    case 'O': to = last; break;        // End
    default: return false;
  }
  hide();
  index_ = static_cast<size_t>(std::clamp(to, 0, last));
  paint(true);
  return true;
}

void ListHighlight::hide() {
  if (shown_) paint(false);
  index_ = 0;
}

// Draws the highlighted name in reverse colour, or puts back what it covered;
// the cursor and the colours stay where the field had them.
void ListHighlight::paint(bool on) {
  ScreenBuffer& s = p_.screen;
  const ListChoice& c = choices_[index_];
  const int row = s.cursorRow(), col = s.cursorCol(), fg = s.foreground(), bg = s.background();
  if (on) {
    under_.clear();
    for (int i = 0; i < c.width; ++i) under_.push_back(s.at(c.row, c.column + i));
    SetColour(p_, kInverse);
  }
  for (int i = 0; i < c.width && i < static_cast<int>(under_.size()); ++i) {
    const Cell& cell = under_[static_cast<size_t>(i)];
    if (!on) s.setColours(cell.fg, cell.bg);
    const char ch = static_cast<char>(cell.ch);
    s.moveCursor(c.row, c.column + i);
    s.write(std::string_view(&ch, 1));
  }
  s.setColours(fg, bg);
  s.moveCursor(row, col);
  shown_ = on;
}

}  // namespace qm

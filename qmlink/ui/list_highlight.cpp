#include "ui/list_highlight.h"

#include <algorithm>
#include <string_view>

#include "ui/console.h"

namespace qm {
namespace {

// The line with names that a move of `delta` lines from `current` reaches:
// the farthest one within `delta` lines, but at least the next one with names
// that way (a line of directories alone is passed over); `current` at an end.
// The choices stand in the order listed, so their lines never decrease.
int lineAfter(std::span<const ListChoice> choices, int current, int delta) {
  int reached = current;
  if (delta > 0) {
    for (const ListChoice& c : choices)
      if (c.line > current && (reached == current || c.line <= current + delta)) reached = c.line;
  } else {
    for (auto c = choices.rbegin(); c != choices.rend(); ++c)
      if (c->line < current && (reached == current || c->line >= current + delta)) reached = c->line;
  }
  return reached;
}

// The name of `line` that stands in `column`, else the nearest one before it,
// else the line's first.
size_t nameOnLine(std::span<const ListChoice> choices, int line, int column) {
  size_t found = choices.size();
  for (size_t i = 0; i < choices.size(); ++i)
    if (choices[i].line == line && (found == choices.size() || choices[i].column <= column)) found = i;
  return found;
}

bool isMovingKey(const std::string& key) {
  return key.size() == 2 && key[0] == '\0' && std::string_view("HPKMIQGO").find(key[1]) != std::string_view::npos;
}

}  // namespace

size_t ChoiceAfterKey(std::span<const ListChoice> choices, size_t from, char scan, int pageLines) {
  if (choices.empty()) return 0;
  const size_t last = choices.size() - 1;
  from = std::min(from, last);
  int delta = 0;
  switch (scan) {
    case 'K': return from == 0 ? 0 : from - 1;   // Left
    case 'M': return std::min(from + 1, last);  // Right
    case 'G': return 0;                          // Home
    case 'O': return last;                       // End
    case 'H': delta = -1; break;                 // Up
    case 'P': delta = 1; break;                  // Down
    case 'I': delta = -std::max(pageLines, 1); break;  // Page Up
    case 'Q': delta = std::max(pageLines, 1); break;   // Page Down
    default: return from;
  }
  const ListChoice& at = choices[from];
  const int line = lineAfter(choices, at.line, delta);
  return line == at.line ? from : nameOnLine(choices, line, at.column);
}

bool ListHighlight::move(const std::string& key) {
  if (!isMovingKey(key) || view_ == nullptr || view_->choices.empty() || view_->rows <= 0) return false;
  const std::vector<ListChoice>& choices = view_->choices;
  const char scan = key[1];
  // Unseen, the highlight stands on the first name: an arrow key (or Home)
  // shows it there, End and the page keys move it from there.
  const bool showsOnly = !shown_ && std::string_view("HPKMG").find(scan) != std::string_view::npos;
  const size_t to = showsOnly ? 0 : ChoiceAfterKey(choices, shown_ ? index_ : 0, scan, view_->rows);
  // A page key scrolls the list as far as it moves the highlight.
  const bool page = shown_ && (scan == 'I' || scan == 'Q');
  const int shift = page ? choices[to].line - choices[index_].line : 0;
  if (shown_) paint(false);
  index_ = to;
  scroll(choices[to].line, shift);
  paint(true);
  return true;
}

void ListHighlight::hide() {
  if (shown_) paint(false);
  index_ = 0;
}

void ListHighlight::scroll(int line, int shift) {
  ListView& v = *view_;
  const int lastTop = std::max(0, static_cast<int>(v.lines.size()) - v.rows);
  int top = std::clamp(v.top + shift, 0, lastTop);
  if (line < top) top = line;
  if (line >= top + v.rows) top = line - v.rows + 1;
  if (top == v.top) return;
  v.top = top;
  redraw();
}

// Draws the lines from `top` on the rows of the list, in the listing's
// colours; the cursor and the colours stay where the field had them.
void ListHighlight::redraw() {
  ScreenBuffer& s = p_.screen;
  const ListView& v = *view_;
  const int row = s.cursorRow(), col = s.cursorCol(), fg = s.foreground(), bg = s.background();
  s.setColours(v.foreground, v.background);
  for (int r = 0; r < v.rows; ++r) {
    const size_t line = static_cast<size_t>(v.top + r);
    std::string text = line < v.lines.size() ? v.lines[line] : std::string();
    text.resize(static_cast<size_t>(s.cols()), ' ');  // the row's rest blank; never past its end
    s.moveCursor(v.firstRow + r, 1);
    s.write(text);
  }
  s.setColours(fg, bg);
  s.moveCursor(row, col);
}

// Draws the highlighted name in reverse colour, or puts back what it covered;
// the cursor and the colours stay where the field had them.
void ListHighlight::paint(bool on) {
  ScreenBuffer& s = p_.screen;
  const ListChoice& c = view_->choices[index_];
  const int nameRow = view_->firstRow + c.line - view_->top;
  const int width = std::min(c.width, s.cols() - c.column + 1);
  const int row = s.cursorRow(), col = s.cursorCol(), fg = s.foreground(), bg = s.background();
  if (on) {
    under_.clear();
    for (int i = 0; i < width; ++i) under_.push_back(s.at(nameRow, c.column + i));
    SetColour(p_, kInverse);
  }
  for (int i = 0; i < width && i < static_cast<int>(under_.size()); ++i) {
    const Cell& cell = under_[static_cast<size_t>(i)];
    if (!on) s.setColours(cell.fg, cell.bg);
    const char ch = static_cast<char>(cell.ch);
    s.moveCursor(nameRow, c.column + i);
    s.write(std::string_view(&ch, 1));
  }
  s.setColours(fg, bg);
  s.moveCursor(row, col);
  shown_ = on;
}

}  // namespace qm

#pragma once
// Picking a name of a file list on screen with the moving keys. The names
// stand in the rows of the listing as it was drawn: Left and Right go to the
// name before or after, Up and Down to the name a row above or below (the one
// in the same column, else the nearest before it), Page Up and Page Down a
// screenful of rows, Home and End to the first and last name.
//
// The highlight starts unseen; the first arrow key (or Home) shows it on the
// first name without moving it, End and the page keys move it from there. It
// shows in reverse colour over the whole name as listed. The rows of the
// screen that show the listing scroll with it, so that every name can be
// reached, however long the list.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/screen_buffer.h"
#include "program.h"

namespace qm {

// A name of the list: where it stands, how wide its highlight is, and what
// Enter answers for it.
struct ListChoice {
  int line = 0;    // the line of the listing, the first 0
  int column = 0;  // the screen column of its first character
  int width = 0;   // the columns of the name as listed
  std::string answer;
};

// A file list on screen: its lines as drawn, the rows of the screen that show
// some of them, and the names to pick. The highlight scrolls the rows (`top`
// changes) and tells which name Enter picked.
struct ListView {
  std::vector<std::string> lines;   // the listing's lines, each from column 1
  int firstRow = 1;                 // the screen row showing line `top`
  int rows = 0;                     // how many rows show lines, from firstRow on
  int top = 0;                      // the line shown on firstRow
  int foreground = 7, background = 0;  // the listing's colours
  std::vector<ListChoice> choices;  // the names to pick, in the order listed
  std::optional<size_t> picked;     // the choice Enter took (none: the line was typed)
};

// The name a moving key (its scan letter: H Up, P Down, K Left, M Right,
// I Page Up, Q Page Down, G Home, O End) goes to from the name `from`, with
// `pageLines` lines to a screenful. At an end of the list the name stays.
size_t ChoiceAfterKey(std::span<const ListChoice> choices, size_t from, char scan, int pageLines);

class ListHighlight {
 public:
  // No list (or one without names or rows to show them): no key is the highlight's.
  ListHighlight(Program& p, ListView* view) : p_(p), view_(view) {}
  ~ListHighlight() { hide(); }
  ListHighlight(const ListHighlight&) = delete;
  ListHighlight& operator=(const ListHighlight&) = delete;

  // Shows or moves the highlight for a moving key, scrolling the list where
  // the name is not on screen, and returns true; other keys are not the
  // highlight's.
  bool move(const std::string& key);
  // Puts the name back in its colours; the next moving key starts again
  // from the first name. The list stays scrolled as it is.
  void hide();
  // The highlighted name, or null while none is shown.
  const ListChoice* shown() const { return shown_ ? &view_->choices[index_] : nullptr; }
  size_t index() const { return index_; }

 private:
  void paint(bool on);
  // Scrolls the rows by `shift` lines (a page key) and as far as `line` needs to be shown.
  void scroll(int line, int shift);
  void redraw();

  Program& p_;
  ListView* view_;
  size_t index_ = 0;
  bool shown_ = false;
  std::vector<Cell> under_;  // the cells the highlight covers, as they were
};

}  // namespace qm

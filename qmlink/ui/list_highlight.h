#pragma once
// Picking a name of a file list on screen with the arrow keys: Up and Down go
// to the name before or after, Page Up and Page Down a row of the list, Home
// and End to its first and last name. The highlight starts unseen on the
// first name and shows in reverse colour once a key moves it.
#include <span>
#include <string>
#include <vector>

#include "platform/screen_buffer.h"
#include "program.h"

namespace qm {

// A name of the list: where it stands, how wide its highlight is, and what
// Enter answers for it (what the operator would type).
struct ListChoice {
  int row = 0, column = 0, width = 0;
  std::string answer;
};

class ListHighlight {
 public:
  ListHighlight(Program& p, std::span<const ListChoice> choices) : p_(p), choices_(choices) {}
  ~ListHighlight() { hide(); }
  ListHighlight(const ListHighlight&) = delete;
  ListHighlight& operator=(const ListHighlight&) = delete;

  // Moves the highlight for a moving key and returns true; other keys are
  // not the highlight's.
  bool move(const std::string& key);
  // Puts the names back in their colours; the next moving key starts again
  // from the first name.
  void hide();
  // The highlighted name, or null while none is shown.
  const ListChoice* shown() const { return shown_ ? &choices_[index_] : nullptr; }

 private:
  void paint(bool on);
  int rowStep() const;

  Program& p_;
  std::span<const ListChoice> choices_;
  size_t index_ = 0;
  bool shown_ = false;
  std::vector<Cell> under_;  // the cells the highlight covers, as they were
};

}  // namespace qm

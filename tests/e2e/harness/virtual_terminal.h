#pragma once
// A terminal emulator (libvterm) that the program's output is fed into: what it
// holds is what a user would see.
#include <functional>
#include <string>
#include <string_view>

struct VTerm;
struct VTermScreen;

namespace e2e {

// Keys that have no single character; they are encoded by the emulator, so
// cursor keys follow the mode the program set (normal or application).
enum class Key {
  Enter, Esc, Tab, Backspace,
  Up, Down, Left, Right, Home, End, PageUp, PageDown, Insert, Delete,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10,
};

// One screen cell. Colours are palette indexes (0-15 for the usual colours);
// the terminal's default colours count as 7 (foreground) and 0 (background).
struct Cell {
  char32_t ch = U' ';
  int fg = 7, bg = 0;
  bool bold = false, blink = false, reverse = false, underline = false;
  // The colours as shown, reverse video taken into account.
  int shownFg() const { return reverse ? bg : fg; }
  int shownBg() const { return reverse ? fg : bg; }
};

struct Cursor {
  int row = 1, col = 1;  // 1-based
  bool visible = true;
};

class VirtualTerminal {
 public:
  // `reply` receives what the terminal sends back: key codes and answers to queries.
  VirtualTerminal(int rows, int cols, std::function<void(std::string_view)> reply);
  ~VirtualTerminal();
  VirtualTerminal(const VirtualTerminal&) = delete;
  VirtualTerminal& operator=(const VirtualTerminal&) = delete;

  void feed(std::string_view output);
  void press(Key key);
  void resize(int rows, int cols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  Cell cell(int row, int col) const;
  std::u32string rowText(int row) const;
  Cursor cursor() const;
  int bells() const { return bells_; }
  bool altScreen() const { return altScreen_; }
  bool altScreenUsed() const { return altScreenUsed_; }

 private:
  static int onBell(void* self);
  static int onTermProp(int prop, const void* value, void* self);

  int rows_, cols_;
  std::function<void(std::string_view)> reply_;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int bells_ = 0;
  bool cursorVisible_ = true;
  bool altScreen_ = false;
  bool altScreenUsed_ = false;
};

}  // namespace e2e

/*
 * Wraps libvterm so that fed output becomes a grid of cells, with 1-based positions on the outside
 * and 0-based ones inside. libvterm calls back with this object as user data: bytes for the
 * program go to reply_, while bells and terminal properties update counters and flags. Cell
 * contents and cursor position are fetched from libvterm on request, but cursor visibility and
 * alternate screen state come from those callbacks.
 */
#include "harness/virtual_terminal.h"

#include <vterm.h>

namespace e2e {
namespace {

int paletteIndex(const VTermColor& c, int defaultIndex) {
  // A default colour also carries an indexed or RGB type, so this test has to come before the
  // others.
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return defaultIndex;
  if (VTERM_COLOR_IS_INDEXED(&c)) return c.indexed.idx;
  return -1;  // a direct RGB colour: no palette index
}

VTermKey vtermKey(Key key) {
  switch (key) {
    case Key::Enter: return VTERM_KEY_ENTER;
    case Key::Esc: return VTERM_KEY_ESCAPE;
    case Key::Tab: return VTERM_KEY_TAB;
    case Key::Backspace: return VTERM_KEY_BACKSPACE;
    case Key::Up: return VTERM_KEY_UP;
    case Key::Down: return VTERM_KEY_DOWN;
    case Key::Left: return VTERM_KEY_LEFT;
    case Key::Right: return VTERM_KEY_RIGHT;
    case Key::Home: return VTERM_KEY_HOME;
    case Key::End: return VTERM_KEY_END;
    case Key::PageUp: return VTERM_KEY_PAGEUP;
    case Key::PageDown: return VTERM_KEY_PAGEDOWN;
    case Key::Insert: return VTERM_KEY_INS;
    case Key::Delete: return VTERM_KEY_DEL;
    default: break;
  }
  // Function keys rely on F1 to F10 being consecutive in Key: F1 gives 1 and F10 gives 10. A new
  // key of another kind needs its own case above, or it would be computed as a function key.
  return static_cast<VTermKey>(VTERM_KEY_FUNCTION(static_cast<int>(key) - static_cast<int>(Key::F1) + 1));
}

}  // namespace

VirtualTerminal::VirtualTerminal(int rows, int cols, std::function<void(std::string_view)> reply)
    : rows_(rows), cols_(cols), reply_(std::move(reply)) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  vterm_output_set_callback(
      vt_, [](const char* s, size_t len, void* self) { static_cast<VirtualTerminal*>(self)->reply_({s, len}); },
      this);
  screen_ = vterm_obtain_screen(vt_);
  // Static because libvterm keeps the pointer to this table instead of copying it.
  static const VTermScreenCallbacks callbacks = {
      .damage = nullptr,
      .moverect = nullptr,
      .movecursor = nullptr,
      .settermprop = [](VTermProp prop, VTermValue* value, void* self) { return onTermProp(prop, value, self); },
      .bell = onBell,
      .resize = nullptr,
      .sb_pushline = nullptr,
      .sb_popline = nullptr,
  };
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  // Without this libvterm ignores requests for the alternate screen, and altScreen_ would never
  // become true. The reset below prepares the screen for its first input.
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

VirtualTerminal::~VirtualTerminal() { vterm_free(vt_); }

void VirtualTerminal::feed(std::string_view output) {
  // The parser keeps its state between calls, so an escape sequence split across two reads is
  // still understood.
  vterm_input_write(vt_, output.data(), output.size());
  vterm_screen_flush_damage(screen_);
}

void VirtualTerminal::resize(int rows, int cols) {
  vterm_set_size(vt_, rows, cols);
  // rowText() and the callers' row loops use these copies, so they must change together with
  // libvterm's size.
  rows_ = rows;
  cols_ = cols;
}

// The encoded key reaches reply_ before this call returns.
void VirtualTerminal::press(Key key) { vterm_keyboard_key(vt_, vtermKey(key), VTERM_MOD_NONE); }

int VirtualTerminal::onBell(void* self) {
  ++static_cast<VirtualTerminal*>(self)->bells_;
  return 1;
}

// The header declares plain int and void pointers here, which keeps vterm.h out of it; the lambda
// in the constructor adapts the types.
int VirtualTerminal::onTermProp(int prop, const void* value, void* self) {
  auto* t = static_cast<VirtualTerminal*>(self);
  const bool on = static_cast<const VTermValue*>(value)->boolean;
  if (prop == VTERM_PROP_CURSORVISIBLE) t->cursorVisible_ = on;
  if (prop == VTERM_PROP_ALTSCREEN) {
    t->altScreen_ = on;
    // Stays true once set, so a test can tell after the program's end that the alternate screen
    // was in use.
    t->altScreenUsed_ = t->altScreenUsed_ || on;
  }
  return 1;
}

Cell VirtualTerminal::cell(int row, int col) const {
  VTermScreenCell raw{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &raw);
  Cell c;
  // A cell never written holds 0; turning it into a space lets row texts be compared and searched
  // as they look. Of a character with combining marks, just the base code point is kept.
  c.ch = raw.chars[0] == 0 ? U' ' : static_cast<char32_t>(raw.chars[0]);
  c.fg = paletteIndex(raw.fg, 7);
  c.bg = paletteIndex(raw.bg, 0);
  c.bold = raw.attrs.bold;
  c.blink = raw.attrs.blink;
  c.reverse = raw.attrs.reverse;
  // The attribute is a style number, and any style counts as underlined.
  c.underline = raw.attrs.underline != 0;
  return c;
}

std::u32string VirtualTerminal::rowText(int row) const {
  std::u32string text;
  for (int col = 1; col <= cols_; ++col) text += cell(row, col).ch;
  return text;
}

Cursor VirtualTerminal::cursor() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return Cursor{pos.row + 1, pos.col + 1, cursorVisible_};
}

}  // namespace e2e

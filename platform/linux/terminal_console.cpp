#include "platform/linux/terminal_console.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/cp437.h"
#include "platform/linux/signals.h"
#include "platform/terminal_look.h"
#include "platform/termination.h"

// Last, and without its one-letter macros (clear, erase, move...), which
// would hit our own names.
#define NCURSES_NOMACROS
#define NCURSES_WIDECHAR 1
#include <curses.h>

namespace qm::host {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

constexpr int kEscapeDelayMs = 25;  // a lone Esc arrives this soon
// Wake-ups with input "ready" but no key: only an input at its end does that.
constexpr int kMostIdleWakeUps = 100;

// Tells the library the terminal's present size.
void FollowTerminalSize() {
  winsize size{};
  if (ioctl(fileno(stdout), TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resizeterm(size.ws_row, size.ws_col);
}

// The character set must be UTF-8 for the box drawing and accented letters.
// Only LC_CTYPE is taken from the environment: numbers in files and on screen
// keep the "." of the C locale.
void UseUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

TerminalKey TerminalKeyOf(wint_t code) {
  switch (code) {
    case KEY_UP: return TerminalKey::Up;
    case KEY_DOWN: return TerminalKey::Down;
    case KEY_LEFT: return TerminalKey::Left;
    case KEY_RIGHT: return TerminalKey::Right;
    case KEY_HOME:
    case KEY_A1:
    case KEY_FIND: return TerminalKey::Home;
    case KEY_END:
    case KEY_C1:
    case KEY_SELECT: return TerminalKey::End;
    case KEY_PPAGE:
    case KEY_A3: return TerminalKey::PageUp;
    case KEY_NPAGE:
    case KEY_C3: return TerminalKey::PageDown;
    case KEY_IC: return TerminalKey::Insert;
    case KEY_DC: return TerminalKey::Delete;
    case KEY_BACKSPACE: return TerminalKey::Backspace;
    case KEY_ENTER: return TerminalKey::Enter;
    case KEY_BTAB: return TerminalKey::BackTab;
    default: break;
  }
  if (code >= static_cast<wint_t>(KEY_F(1)) && code <= static_cast<wint_t>(KEY_F(12)))
    return static_cast<TerminalKey>(static_cast<int>(TerminalKey::F1) + static_cast<int>(code - KEY_F(1)));
  return TerminalKey::Other;
}

std::string SizeNotice(const ScreenBuffer& screen) {
  return "Please make this window at least " + std::to_string(screen.cols()) + " x " +
         std::to_string(screen.rows()) + " characters.";
}

}  // namespace

TerminalConsole::TerminalConsole() {
  InstallSignalHandlers();  // before the library starts, so it leaves the signals to us
  UseUtf8Characters();
  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) throw std::runtime_error("qmlink needs a terminal (check TERM)");
  set_term(terminal_);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  set_escdelay(kEscapeDelayMs);
  wtimeout(stdscr, 0);  // reads never block: the waits are ours, in poll()
  if (has_colors() && start_color() == OK && COLORS >= 8) colours_ = COLORS;
  const char* cap = tigetstr("Ss");
  if (cap != nullptr && cap != reinterpret_cast<const char*>(-1)) cursorStyleCap_ = cap;
  werase(stdscr);
  wrefresh(stdscr);
}

TerminalConsole::~TerminalConsole() {
  if (!suspended_) {
    setCursorStyle(0);
    endwin();
  }
  delscreen(terminal_);
}

bool TerminalConsole::canShowColour() { return colours_ > 0; }

void TerminalConsole::presentAttached() {
  if (attached_ != nullptr) present(*attached_);
}

void TerminalConsole::present(const ScreenBuffer& screen) {
  if (suspended_) return;
  followResize();
  if (!redrawDue_ && shownFrom_ == &screen && shownVersion_ == screen.version()) return;
  if (&screen != &shown_) {
    shown_ = screen;
    shownFrom_ = &screen;
  }
  shownVersion_ = screen.version();
  render(shown_);
}

void TerminalConsole::followResize() {
  if (!TakeResize()) return;
  FollowTerminalSize();
  redrawDue_ = true;
}

void TerminalConsole::render(const ScreenBuffer& screen) {
  if (redrawDue_) {
    werase(stdscr);
    clearok(curscr, TRUE);  // repaint every cell, not only the changes
    redrawDue_ = false;
  }
  int height, width;
  getmaxyx(stdscr, height, width);
  if (height < screen.rows() || width < screen.cols()) {
    showSizeNotice(screen, height, width);
    return;
  }
  renderCells(screen);
  if (screen.cursorVisible()) {
    wmove(stdscr, screen.cursorRow() - 1, std::min(screen.cursorCol(), screen.cols()) - 1);
    curs_set(1);
  } else {
    curs_set(0);
  }
  wrefresh(stdscr);
  if (screen.cursorVisible())
    setCursorStyle(CursorStyleOf(screen.cursorShapeFirst(), screen.cursorShapeLast()));
}

void TerminalConsole::renderCells(const ScreenBuffer& screen) {
  std::vector<cchar_t> row(static_cast<std::size_t>(screen.cols()));
  for (int r = 1; r <= screen.rows(); ++r) {
    for (int c = 1; c <= screen.cols(); ++c) {
      const Cell& cell = screen.at(r, c);
      const CellLook look = LookOfCell(cell.fg, cell.bg, colours_);
      char32_t ch = Cp437ToUnicode(cell.ch);
      if (ch == 0 || look.invisible) ch = U' ';
      attr_t attrs = A_NORMAL;
      if (look.bold) attrs |= A_BOLD;
      if (look.blink) attrs |= A_BLINK;
      if (look.reverse) attrs |= A_REVERSE;
      const wchar_t text[2] = {static_cast<wchar_t>(ch), L'\0'};
      setcchar(&row[static_cast<std::size_t>(c - 1)], text, attrs, pairFor(look.fg, look.bg), nullptr);
    }
    // Written without moving the cursor, so the bottom-right cell never scrolls.
    mvwadd_wchnstr(stdscr, r - 1, 0, row.data(), screen.cols());
  }
}

void TerminalConsole::showSizeNotice(const ScreenBuffer& screen, int height, int width) {
  werase(stdscr);
  curs_set(0);
  // Broken at blanks to fit the window; a word longer than a line is cut.
  const std::string notice = SizeNotice(screen);
  std::string_view rest = notice;
  const auto lineWidth = static_cast<std::size_t>(std::max(width, 1));
  for (int line = 0; line < height && !rest.empty(); ++line) {
    std::size_t take = std::min(rest.size(), lineWidth);
    if (take < rest.size() && rest[take] != ' ') {
      const std::size_t blank = rest.rfind(' ', take);
      if (blank != std::string_view::npos && blank > 0) take = blank;
    }
    mvwaddnstr(stdscr, line, 0, rest.data(), static_cast<int>(take));
    rest.remove_prefix(take);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
  wrefresh(stdscr);
}

// The cursor shape goes out as a raw DECSCUSR sequence, only to terminals
// whose description says they take it.
void TerminalConsole::setCursorStyle(int style) {
  if (cursorStyleCap_ == nullptr || style == cursorStyle_) return;
  cursorStyle_ = style;
  const char* sequence = tiparm(cursorStyleCap_, style);
  if (sequence == nullptr) return;
  std::fflush(stdout);
  for (std::size_t done = 0, size = std::strlen(sequence); done < size;) {
    const ssize_t n = write(fileno(stdout), sequence + done, size - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

short TerminalConsole::pairFor(int fg, int bg) {
  if (colours_ <= 0) return 0;
  short& pair = pairs_[static_cast<std::size_t>(fg * 8 + bg)];
  if (pair == 0 && nextPair_ < COLOR_PAIRS && init_pair(nextPair_, static_cast<short>(fg), static_cast<short>(bg)) == OK)
    pair = nextPair_++;
  return pair;  // 0 (the terminal's own colours) once the terminal has no more pairs
}

void TerminalConsole::suspend() {
  if (suspended_) return;
  setCursorStyle(0);
  endwin();
  suspended_ = true;
}

void TerminalConsole::resume() {
  if (!suspended_) return;
  suspended_ = false;
  TakeResize();
  FollowTerminalSize();  // the window may have changed while the shell had it
  redrawDue_ = true;
  cursorStyle_ = -1;     // unknown after the shell: send it again
  present(current());
}

void TerminalConsole::bell() {
  if (!suspended_) beep();
}

std::optional<DecodedKey> TerminalConsole::readKey() {
  wint_t code = 0;
  switch (wget_wch(stdscr, &code)) {
    case OK: return DecodeTypedChar(static_cast<char32_t>(code));
    case KEY_CODE_YES:
      if (code == KEY_RESIZE) redrawDue_ = true;  // the library noticed a new size itself
      return DecodeTerminalKey(TerminalKeyOf(code));
    default: return std::nullopt;
  }
}

std::optional<std::string> TerminalConsole::pollKey(milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  int idleWakeUps = 0;
  bool inputEnded = false;
  for (;;) {
    presentAttached();
    ThrowIfTerminationPending();
    if (auto key = readKey()) {
      idleWakeUps = 0;
      if (key->kind == DecodedKey::Kind::Key) return key->key;
      if (key->kind == DecodedKey::Kind::Refused) bell();
      continue;
    }
    // The terminal hung up, or input that is always ready yet holds no key:
    // either way no one is left to type.
    if (inputEnded) throw TerminationRequested{0};
    milliseconds left{-1};
    if (timeout.count() >= 0) {
      left = std::max(milliseconds{0}, std::chrono::ceil<milliseconds>(deadline - Clock::now()));
      if (left.count() == 0) return std::nullopt;
    }
    const WaitOutcome outcome = WaitForFd(fileno(stdin), POLLIN, left);
    if (outcome.result != WaitResult::Ready) continue;
    inputEnded = (outcome.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || ++idleWakeUps > kMostIdleWakeUps;
  }
}

}  // namespace qm::host

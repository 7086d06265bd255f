#include "platform/linux/terminal_console.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

milliseconds Now() { return std::chrono::duration_cast<milliseconds>(Clock::now().time_since_epoch()); }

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

// A string capability of the terminal's description; nullptr when it has none.
const char* StringCapability(const char* name) {
  const char* cap = tigetstr(name);
  return cap == reinterpret_cast<const char*>(-1) ? nullptr : cap;
}

// What leaving full-screen mode sends: plain attributes, the cursor shown in
// the terminal's own style, the terminal's own screen back.
std::string LeavingSequence() {
  std::string sequence;
  for (const char* name : {"sgr0", "Se", "cnorm", "rmcup"}) {
    if (const char* cap = StringCapability(name)) sequence += cap;
  }
  return sequence;
}

std::string SizeNotice(const ScreenBuffer& screen) {
  return "Please make this window at least " + std::to_string(screen.cols()) + " x " +
         std::to_string(screen.rows()) + " characters.";
}

}  // namespace

TerminalConsole::TerminalConsole() {
  // Without a terminal on both sides the screen codes would only land in a
  // file or a pipe: nothing is written, and the start-up says why.
  if (isatty(STDIN_FILENO) != 1) throw std::runtime_error("standard input is not a terminal");
  if (isatty(STDOUT_FILENO) != 1) throw std::runtime_error("standard output is not a terminal");
  InstallSignalHandlers();  // before the library starts, so it leaves the signals to us
  UseUtf8Characters();
  termios normalMode{};
  const bool haveNormalMode = tcgetattr(fileno(stdin), &normalMode) == 0;
  terminal_ = newterm(nullptr, stdout, stdin);
  if (terminal_ == nullptr) throw std::runtime_error("qmlink needs a terminal (check TERM)");
  set_term(terminal_);
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  // The keys are made from the terminal's bytes here (pollKey), not by the
  // library: it reads nothing, and leaves the keypad in the terminal's own
  // mode. Nor does it look for waiting keys to cut a redraw short.
  keypad(stdscr, FALSE);
  typeahead(-1);
  deliverInterruptKey();
  if (has_colors() && start_color() == OK && COLORS >= 8) colours_ = COLORS;
  cursorStyleCap_ = StringCapability("Ss");
  werase(stdscr);
  wrefresh(stdscr);
  if (haveNormalMode) {
    normalMode_ = normalMode;
    restoreSequence_ = LeavingSequence();
    armCrashRestore();
  }
}

TerminalConsole::~TerminalConsole() {
  ClearTerminalRestore();
  if (!suspended_) {
    setCursorStyle(0);
    endwin();
  }
  delscreen(terminal_);
}

// Should the program crash, the terminal gets back its own mode and screen.
void TerminalConsole::armCrashRestore() {
  if (restoreSequence_) SetTerminalRestore(fileno(stdin), normalMode_, *restoreSequence_);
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
      const CellLook look = LookOfCell(cell.fg, cell.bg, colours_, screen.border());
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
  ClearTerminalRestore();  // the shell has the terminal now
  keys_.clear();  // the rest of a sequence would go to whoever reads next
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
  armCrashRestore();
  present(current());
}

void TerminalConsole::bell() {
  if (!suspended_) beep();
}

// Ctrl-C comes as the key 3: the program asks before it ends. Only the
// interrupt character goes; the terminal's other signal keys stay as they
// are, and a SIGINT sent from outside still ends the program. The mode is the
// library's program mode, so it comes back after the shell.
void TerminalConsole::deliverInterruptKey() {
  termios mode{};
  if (tcgetattr(fileno(stdin), &mode) != 0) return;
  mode.c_cc[VINTR] = _POSIX_VDISABLE;
  if (tcsetattr(fileno(stdin), TCSANOW, &mode) == 0) def_prog_mode();
}

milliseconds TerminalConsole::now() { return Now(); }

// One read of what the terminal has sent. The buffer holds the terminal's
// whole input queue, so that a flush takes everything typed so far.
std::string TerminalConsole::receive(milliseconds timeout) {
  presentAttached();
  if (WaitForFd(STDIN_FILENO, POLLIN, timeout).result != WaitResult::Ready) return {};
  char bytes[4096];
  const ssize_t n = read(STDIN_FILENO, bytes, sizeof bytes);
  if (n > 0) return std::string(bytes, static_cast<std::size_t>(n));
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return {};
  throw TerminationRequested{0};  // end of input, or EIO: the terminal hung up
}

std::optional<std::string> TerminalConsole::pollKey(milliseconds timeout) {
  presentAttached();
  ThrowIfTerminationPending();
  const auto key = keys_.next(timeout);
  if (!key) return std::nullopt;
  return key->kind == DecodedKey::Kind::Refused ? kRefusedKey : key->key;
}

void TerminalConsole::discardTypeAhead() {
  ThrowIfTerminationPending();
  keys_.discard();
}

}  // namespace qm::host

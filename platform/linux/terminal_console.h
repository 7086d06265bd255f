#pragma once
// The terminal as the program's display and keyboard. It draws the program's
// screen in the top-left corner through ncursesw, reads the terminal's bytes
// itself and turns them into the program's keys, and gives the terminal back
// in its normal mode for the shell and at the end.
#include <termios.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/key_reader.h"
#include "platform/screen_buffer.h"

struct screen;  // the terminal library's SCREEN

namespace qm::host {

class TerminalConsole : public Display, public Keyboard, private KeyReader::ByteSource {
 public:
  // Takes the terminal on standard input and output and is usable at once.
  // Throws std::runtime_error when there is no usable terminal.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  bool canShowColour() override;
  void present(const ScreenBuffer& screen) override;
  void suspend() override;
  void resume() override;
  // Brings the attached screen up to date, then waits for a key. A typed
  // character the program cannot take comes as kRefusedKey. The end of the
  // terminal's input (a hang-up) throws TerminationRequested.
  std::optional<std::string> pollKey(std::chrono::milliseconds timeout) override;
  void discardTypeAhead() override;

  // The program's screen, kept up to date before every wait for a key or a pause.
  void attach(const ScreenBuffer& screen) { attached_ = &screen; }
  void presentAttached();
  // Rings the terminal bell (nothing while the shell has the terminal).
  void bell();

 private:
  const ScreenBuffer& current() const { return attached_ ? *attached_ : shown_; }
  void followResize();
  void render(const ScreenBuffer& screen);
  void renderCells(const ScreenBuffer& screen);
  void showSizeNotice(const ScreenBuffer& screen, int height, int width);
  void setCursorStyle(int style);
  short pairFor(int fg, int bg);
  // The terminal's bytes for the key reader; each wait first brings the screen up to date.
  KeyReader::Time now() override;
  std::string receive(KeyReader::Time timeout) override;
  void deliverInterruptKey();
  void armCrashRestore();

  ::screen* terminal_ = nullptr;
  bool suspended_ = false;
  int colours_ = 0;              // 0: monochrome
  const char* cursorStyleCap_ = nullptr;  // the terminal's DECSCUSR capability, if it has one
  int cursorStyle_ = 0;          // the style last sent; 0 none (terminal default)

  const ScreenBuffer* attached_ = nullptr;
  ScreenBuffer shown_;           // what was last drawn, for redraws after a resize
  const ScreenBuffer* shownFrom_ = nullptr;
  std::uint64_t shownVersion_ = 0;
  bool redrawDue_ = true;

  KeyReader keys_{*this};        // bytes read from the terminal, not yet keys

  termios normalMode_{};         // the terminal's mode before the program took it
  std::optional<std::string> restoreSequence_;  // what a crash sends to give it back

  std::array<short, 16 * 8> pairs_{};  // colour pair of each fg/bg, 0 = not made yet
  short nextPair_ = 1;
};

}  // namespace qm::host

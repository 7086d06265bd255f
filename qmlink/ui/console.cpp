#include "ui/console.h"

#include <chrono>
#include <optional>

#include "config/textforms.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {

void present(Program& p) { p.os.display.present(p.screen); }

// The next key; a typed character the program cannot take is refused with
// the warning signal and the wait goes on.
std::optional<std::string> nextKey(Program& p, std::chrono::milliseconds timeout) {
  for (;;) {
    present(p);
    auto key = p.os.keyboard.pollKey(timeout);
    if (!key || *key != kRefusedKey) return key;
    Beep(p);
  }
}

}  // namespace

void SetCursor(Program& p, int row, int column, int visible) {
  p.console.cursorScanLine = isTrue(p.setup.colourDisplay) ? 6 : 12;
  p.screen.moveCursor(row == 0 ? p.screen.cursorRow() : row, column);
  p.screen.setCursorVisible(visible == 1);
  p.screen.setCursorShape(p.console.cursorScanLine, p.console.cursorScanLine);
}

void SetColour(Program& p, int mode) {
  const ProgramSetup& s = p.setup;
  int fg, bg = s.backgroundColour;
  switch (mode) {
    case kInverse: fg = s.backgroundColour; bg = s.reverseColour; break;
    case kInvisible: fg = s.backgroundColour; break;
    case kNormal: fg = s.normalColour; break;
    case kHighlight: fg = s.highlightColour; break;
    case kBlinkHighlight: fg = s.highlightColour + s.blinkAttribute; break;
    case kAccent: fg = s.accentColour; break;
    case kBlinkAccent: fg = s.accentColour + s.blinkAttribute; break;
    default: return;
  }
  // Colours outside the screen's range are kept to it rather than refused.
  p.screen.setColours(fg & 31, bg & 7);
  p.screen.setBorder(s.backgroundColour);
}

void Beep(Program& p) {
  const auto& t = p.setup.beepTone;
  auto play = [&](int frequency, int duration) {
    if (p.console.beepSilenced) return;
    if (frequency < 37) {
      // Reported once; every later signal of the run is silent, so that the
      // report does not come back at each prompt.
      p.console.beepSilenced = true;
      throw RunTimeError(kRefusedRequest);
    }
    if (duration > 0) p.os.speaker.tone(frequency, duration);
  };
  play(t[0], t[1]);
  Pause(p, 100);
  play(t[2], t[3]);
}

void ClearPromptLines(Program& p, int row) {
  const std::string blanks(static_cast<size_t>(std::max(0, p.layout.lastColumn)), ' ');
  for (int r = row - p.console.promptExtraLines; r <= row; ++r) {
    SetCursor(p, r, 1, 0);
    Print(p, blanks);
  }
  p.console.promptExtraLines = 0;
  SetCursor(p, row, 1, 0);
}

void ClearScreen(Program& p) { p.screen.clear(); }

void FlushKeys(Program& p) {
  while (auto key = nextKey(p, std::chrono::milliseconds{0})) p.console.lastKey = *key;
}

void WaitKey(Program& p) {
  FlushKeys(p);
  ReadKey(p);
}

void ReadKey(Program& p) {
  std::optional<std::string> key;
  while (!key) key = nextKey(p, kWaitForever);
  p.console.lastKey = *key;
}

void WaitEnter(Program& p) {
  SetCursor(p, p.layout.bottomRow, 1, 0);
  Print(p, p.message(5));
  do WaitKey(p);
  while (p.console.lastKey != "\r");
}

std::optional<std::string> TakeWaitingKey(Program& p) {
  return nextKey(p, std::chrono::milliseconds{0});
}

int PollAnswer(Program& p, std::initializer_list<std::string_view> answers) {
  for (;;) {
    ReadKey(p);
    std::string upper = UpperCase(p.console.lastKey);
    int index = 0;
    for (std::string_view answer : answers) {
      if (upper == answer) return index;
      ++index;
    }
  }
}

int CentredColumn(const Program& p, std::string_view text) {
  return static_cast<int>(NearestWhole(p.layout.centreColumn - static_cast<double>(text.size()) / 2));
}

int KeyValue(const std::string& key) {
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9' ? key[0] - '0' : 0;
}

const std::string& ReadMenuKey(Program& p) {
  WaitKey(p);
  p.menuKey = p.console.lastKey;
  p.menuChoice = KeyValue(p.menuKey);
  return p.menuKey;
}

void Print(Program& p, std::string_view text) { p.screen.write(text); }

void PrintLine(Program& p, std::string_view text) {
  p.screen.write(text);
  p.screen.newLine();
}

void PrintNumber(Program& p, double x) {
  std::string text = PrintForm(x);
  const int room = p.screen.cols() - p.screen.cursorCol() + 1;
  if (static_cast<int>(text.size()) > room && static_cast<int>(text.size()) <= p.screen.cols())
    p.screen.newLine();
  p.screen.write(text);
}

void UpdateScreen(Program& p) { present(p); }

void Pause(Program& p, int milliseconds) {
  present(p);
  p.os.clock.sleepFor(std::chrono::milliseconds{milliseconds});
}

}  // namespace qm

#include "ui/console.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "config/textforms.h"
#include "control.h"
#include "messages/unsaved_read_text.h"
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

// What the exit question asked at a wait covers: the cells of its rows
// (the bottom row, and the row above it for the line of an unsaved read), and
// the colours and the cursor it leaves changed.
struct KeptRows {
  int firstRow;
  std::vector<std::vector<Cell>> rows;
  int fg, bg, border;
  int cursorRow, cursorCol;
  bool cursorVisible;
  int shapeFirst, shapeLast;
};

KeptRows Keep(const ScreenBuffer& s, int firstRow, int lastRow) {
  KeptRows k{std::max(1, firstRow), {}, s.foreground(), s.background(), s.border(), s.cursorRow(),
             s.cursorCol(), s.cursorVisible(), s.cursorShapeFirst(), s.cursorShapeLast()};
  for (int r = k.firstRow; r <= lastRow; ++r) {
    std::vector<Cell>& cells = k.rows.emplace_back();
    for (int c = 1; c <= s.cols(); ++c) cells.push_back(s.at(r, c));
  }
  return k;
}

void WriteCell(ScreenBuffer& s, int row, int col, const Cell& cell) {
  s.moveCursor(row, col);
  s.setColours(cell.fg, cell.bg);
  const char ch = static_cast<char>(cell.ch);
  s.write(std::string_view(&ch, 1));
}

void PutBack(ScreenBuffer& s, const KeptRows& k) {
  int row = k.firstRow;
  for (const std::vector<Cell>& cells : k.rows) {
    for (int c = 1; c <= s.cols() && c <= static_cast<int>(cells.size()); ++c)
      WriteCell(s, row, c, cells[static_cast<size_t>(c - 1)]);
    ++row;
  }
  // A cursor just past the last column (the row written to its end) is put
  // back there by writing that last cell once more.
  if (k.cursorCol > s.cols())
    WriteCell(s, k.cursorRow, s.cols(), s.at(k.cursorRow, s.cols()));
  else
    s.moveCursor(k.cursorRow, k.cursorCol);
  s.setColours(k.fg, k.bg);
  s.setBorder(k.border);
  s.setCursorVisible(k.cursorVisible);
  s.setCursorShape(k.shapeFirst, k.shapeLast);
}

// Ctrl-C at a wait for a key: the exit question on the bottom row. "Yes" ends
// the program; "no" puts the rows back as they were, and the wait goes on.
void AskToEndAtAWait(Program& p) {
  const KeptRows kept = Keep(p.screen, p.layout.bottomRow - 1, p.layout.bottomRow);
  const int extraLines = p.console.promptExtraLines;
  p.console.promptExtraLines = 0;  // the question blanks only the rows it writes
  if (AskToEnd(p)) throw ExitConfirmed{};
  p.console.promptExtraLines = extraLines;
  PutBack(p.screen, kept);
}

// What Ctrl-C is to a wait: the exit question, or (at that question itself,
// and before the program is under way) a key like any other.
enum class CtrlC { AsksToEnd, IsAKey };

std::string readKey(Program& p, CtrlC ctrlC) {
  for (;;) {
    std::optional<std::string> key;
    while (!key) key = nextKey(p, kWaitForever);
    if (*key == kCtrlCKey && ctrlC == CtrlC::AsksToEnd && p.handler.errorHandler) {
      AskToEndAtAWait(p);
      continue;
    }
    return *key;
  }
}

int pollAnswer(Program& p, std::initializer_list<std::string_view> answers, CtrlC ctrlC) {
  for (;;) {
    const std::string upper = UpperCase(readKey(p, ctrlC));
    int index = 0;
    for (std::string_view answer : answers) {
      if (upper == answer) return index;
      ++index;
    }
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

// What is there at this moment goes, once, Ctrl-C included: keys that keep
// coming cannot hold the wait that follows.
void FlushKeys(Program& p) {
  present(p);
  p.os.keyboard.discardTypeAhead();
}

std::string WaitKey(Program& p) {
  FlushKeys(p);
  return ReadKey(p);
}

std::string ReadKey(Program& p) { return readKey(p, CtrlC::AsksToEnd); }

void WaitEnter(Program& p) {
  SetCursor(p, p.layout.bottomRow, 1, 0);
  Print(p, p.message(5));
  while (WaitKey(p) != "\r") {
  }
}

std::optional<std::string> TakeWaitingKey(Program& p) {
  return nextKey(p, std::chrono::milliseconds{0});
}

int PollAnswer(Program& p, std::initializer_list<std::string_view> answers) {
  return pollAnswer(p, answers, CtrlC::AsksToEnd);
}

bool AskToEnd(Program& p) {
  const int row = p.layout.bottomRow;
  const std::string unsaved = UnsavedReadLine(p.data, p.setup.languageFile);
  // The line of an unsaved read takes the row above the question.
  if (!unsaved.empty()) p.console.promptExtraLines = std::max(p.console.promptExtraLines, 1);
  ClearPromptLines(p, row);
  if (!unsaved.empty()) {
    SetCursor(p, row - 1, 1, 0);
    Print(p, unsaved);
    SetCursor(p, row, 1, 0);
    p.console.promptExtraLines = 1;  // blanked again with the question
  }
  Print(p, p.message(179) + "   " + p.message(180) + "   " + p.message(182));
  Beep(p);
  const int answer = pollAnswer(p, {p.message(182), p.message(180)}, CtrlC::IsAKey);
  ClearPromptLines(p, row);
  return answer == 1;
}

int CentredColumn(const Program& p, std::string_view text) {
  return static_cast<int>(NearestWhole(p.layout.centreColumn - static_cast<double>(text.size()) / 2));
}

int KeyValue(const std::string& key) {
  return key.size() == 1 && key[0] >= '0' && key[0] <= '9' ? key[0] - '0' : 0;
}

std::string ReadMenuKey(Program& p) { return WaitKey(p); }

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

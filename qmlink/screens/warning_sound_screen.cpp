/*
 * Lets the operator tune the two-tone warning sound with the arrow keys. The four values sit in
 * p.setup.beepTone as frequency, duration, frequency, duration, and each key press changes them
 * there directly, so there is no earlier state to go back to. The loop highlights the selected
 * entry, waits for a key, then moves the selection or steps the value and wraps it into its range.
 * Enter ends the loop, marks the setup as changed and plays the result.
 */
#include <algorithm>
#include <string>

#include "config/textforms.h"
#include "ui/console.h"
#include "screens/setup_screens.h"

namespace qm {
namespace {

constexpr const char* kTonePicture = "#####";
constexpr int kLowestFrequency = 40, kHighestFrequency = 12000;
constexpr int kLongestDuration = 1000;
// These are the codes of the arrow glyphs in the PC character set, used for drawing the legend.
constexpr char kUpArrow = 24, kDownArrow = 25, kRightArrow = 26, kLeftArrow = 27;
// The second character of a two-character key, which is the PC scan code of the arrow key.
constexpr char kLeftKey = 'K', kRightKey = 'M', kUpKey = 'H', kDownKey = 'P';

std::string toneText(int value) { return PictureForm(kTonePicture, value); }

// Tone entries 1 and 3 are frequencies, 2 and 4 durations.
bool isFrequency(int item) { return item == 1 || item == 3; }

void drawEntries(Program& p, int toneColumn) {
  for (int t = 1; t <= 2; ++t) {
    for (int j = 1; j <= 2; ++j) {
      Print(p, p.message(221 + j));
      PrintNumber(p, t);
      Print(p, "= ");
      SetCursor(p, 0, toneColumn, 1);
      // Tone 2 with j = 1 gives index 2, the second frequency.
      Print(p, toneText(p.setup.beepTone[2 * (t - 1) + j - 1]));
      PrintLine(p, " " + p.message(223 + j));
    }
    PrintLine(p);
  }
}

void drawLegend(Program& p) {
  auto keyBox = [](char arrow) { return "[" + std::string(1, arrow) + "]"; };
  SetCursor(p, 0, 25, 1);
  PrintLine(p, keyBox(kUpArrow));
  Print(p, p.message(157));
  SetCursor(p, 0, 22, 1);
  PrintLine(p, keyBox(kLeftArrow) + "   " + keyBox(kRightArrow));
  SetCursor(p, 0, 25, 1);
  PrintLine(p, keyBox(kDownArrow));
}

// Frequencies step by 100 above 190 going down and above 90 going up, else by
// 10; durations always by 10.
int stepped(int item, int value, int direction) {
  // The two limits differ so that a coarse step down cannot fall below 100: 200 goes to 100, but
  // 190 goes to 180. Going up, 90 goes to 100 and 100 to 200.
  const int coarseFrom = direction < 0 ? 190 : 90;
  const int step = isFrequency(item) && value > coarseFrom ? 100 : 10;
  return value + direction * step;
}

// A value that leaves its range comes back in at the other end.
int wrapped(int item, int value) {
  const int lowest = isFrequency(item) ? kLowestFrequency : 0;
  const int highest = isFrequency(item) ? kHighestFrequency : kLongestDuration;
  // Both limits are themselves allowed values. A frequency of 12000 stepped up to 12100 becomes
  // 40, and a duration of 0 stepped down to -10 becomes 1000.
  if (value < lowest) return highest;
  if (value > highest) return lowest;
  return value;
}

}  // namespace

void WarningSoundScreen(Program& p) {
  const Layout& l = p.layout;
  ClearScreen(p);
  SetCursor(p, l.promptRow, 1, 1);
  Print(p, p.message(221));
  int toneRow = l.middleRow, toneItem = 1;
  SetCursor(p, l.middleRow, 1, 1);
  const int toneColumn =
      static_cast<int>(std::max(p.message(222).size(), p.message(223).size())) + 6;
  drawEntries(p, toneColumn);
  drawLegend(p);
  SetCursor(p, l.bottomRow, 1, 1);
  Print(p, p.message(110) + "  " + p.message(5));

  auto& tones = p.setup.beepTone;
  int previous = toneItem;
  for (;;) {
    if (toneItem != previous) {
      // The cursor still stands on the row of the entry highlighted last.
      SetCursor(p, 0, toneColumn, 0);
      Print(p, toneText(tones[previous - 1]));
    }
    previous = toneItem;
    SetColour(p, kInverse);
    SetCursor(p, toneRow, toneColumn, 0);
    Print(p, toneText(tones[toneItem - 1]));
    SetColour(p, kNormal);

    const std::string key = WaitKey(p);
    if (key == "\r") break;
    if (key.size() == 2) {
      int& value = tones[toneItem - 1];
      switch (key[1]) {
        case kLeftKey: value = stepped(toneItem, value, -1); break;
        case kRightKey: value = stepped(toneItem, value, +1); break;
        case kUpKey:
          // Row and item must change together. The entries stand on rows 0, 1, 3 and 4 from the
          // middle row, because drawEntries leaves a blank line after each tone; the jumps step
          // over that line and join the two ends.
          if (toneRow == l.middleRow) {
            toneRow = l.middleRow + 4, toneItem = 4;
          } else if (toneRow == l.middleRow + 3) {
            toneRow = l.middleRow + 1, toneItem = 2;
          } else {
            --toneRow, --toneItem;
          }
          break;
        case kDownKey:
          if (toneRow == l.middleRow + 4) {
            toneRow = l.middleRow, toneItem = 1;
          } else if (toneRow == l.middleRow + 1) {
            toneRow = l.middleRow + 3, toneItem = 3;
          } else {
            ++toneRow, ++toneItem;
          }
          break;
        default: break;
      }
    }
    // This runs after each key but Enter, also when only the selection moved, so the entry just
    // reached is brought into range too.
    tones[toneItem - 1] = wrapped(toneItem, tones[toneItem - 1]);
  }
  p.setupChanged = true;
  Beep(p);  // the new sound at once
}

}  // namespace qm

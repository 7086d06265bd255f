#include <string>

#include "config/textforms.h"
#include "control.h"
#include "data/config_block_decoding.h"
#include "link/screen_exchange.h"
#include "link/link.h"
#include "ui/console.h"
#include "ui/field_entry.h"
#include "ui/menu_drawing.h"

namespace qm {
namespace {

// Draws the title, the frame and the stop prompt; returns the column of the
// six-character value centred in the frame.
int DrawLiveScreen(Program& p) {
  const DataSet& d = p.data;
  ClearScreen(p);
  const std::string title = p.message(82) + ShortForm(d.fullScale).substr(0, 6) + " " + d.currentTypeUnit;
  const int length = static_cast<int>(title.size());
  const int c = NearestWhole(p.layout.centreColumn - length / 2.0);
  const int w = length - 2;
  SetCursor(p, p.layout.promptRow - 3, c, 1);
  PrintLine(p, title);
  DrawBox(p, p.layout.promptRow - 2, c, w, 3);
  const int v = c + NearestWhole(1 + (w - 6) / 2.0);
  SetCursor(p, p.layout.bottomRow, 5, 1);
  Print(p, p.message(83));
  return v;
}

// Whether the operator has asked to stop: only looked at once a whole
// reading has arrived; any other key is taken and ignored.
bool StopKeyPressed(Program& p) {
  auto key = TakeWaitingKey(p);
  return key && UpperCase(*key) == p.message(171);
}

void ShowReading(Program& p, int valueColumn, int counts) {
  SetCursor(p, p.layout.promptRow, valueColumn, 0);
  PrintLine(p, PictureForm(p.data.readingFormat, p.data.unitsPerCount * counts));
}

void End(Program& p) {
  CloseAllChannels(p);
  SetCursor(p, p.layout.promptRow, 1, 1);
  PrintLine(p, p.message(7));
  SetCursor(p, p.layout.promptRow + 4, 1, 0);
  PrintLine(p, p.message(84));
  WaitEnter(p);
  ClearScreen(p);
}

void LiveTimeOut(Program& p) {
  ClearScreen(p);
  SetCursor(p, p.layout.topRow, 30, 1);
  PrintLine(p, p.message(6));
  Beep(p);
  End(p);
}

// Shows each whole reading as it comes; the stop key is looked at only then.
class LiveScreen : public ExchangeObserver {
 public:
  LiveScreen(Program& p, int valueColumn) : p_(p), valueColumn_(valueColumn) {}
  void goAhead() override {}
  bool liveReading(int counts) override {
    if (StopKeyPressed(p_)) return false;
    ShowReading(p_, valueColumn_, counts);
    return true;
  }

 private:
  Program& p_;
  int valueColumn_;
};

}  // namespace

void ShowLiveIntro(Program& p) {
  SetCursor(p, p.layout.bottomRow - 6, 1, 0);
  PrintLine(p, p.message(78) + p.message(79));
  // A line feed and a line end: two rows down.
  PrintLine(p);
  PrintLine(p);
  PrintLine(p, p.message(80));
}

void ManualFullScale(Program& p) {
  DataSet& d = p.data;
  ClearScreen(p);
  SetCursor(p, p.layout.topRow, 5, 1);
  Print(p, p.message(81) + "  ");
  d.fullScale = EditNumberField(p, FieldKind::Integer);
  d.unitsPerCount = d.fullScale / 200;
  d.maxCount = 255;
  SetBlockForTypedFullScale(d.configBlock);
  ChooseReadingFormat(d);
  LiveDisplay(p);
}

void LiveDisplay(Program& p) {
  LiveScreen screen(p, DrawLiveScreen(p));
  ScreenPausingClock clock(p);
  ExchangeLine line = ScreenExchangeLine(p, clock);
  const ExchangeResult<LiveEnd> end = RunLiveReadings(line, p.data.fullScaleCounts == 1000, screen);
  if (const auto* failure = std::get_if<ExchangeFailure>(&end)) {
    // Only the wake-up's opening is tried again; here the handler enters a menu.
    TryAgainAfter(p, *failure);
    return;
  }
  if (std::get<LiveEnd>(end) == LiveEnd::Stopped) {
    ClearScreen(p);
    End(p);
  } else {
    LiveTimeOut(p);
  }
}

}  // namespace qm

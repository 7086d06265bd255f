#include <optional>
#include <utility>

#include "config/textforms.h"
#include "control.h"
#include "data/config_block_decoding.h"
#include "data/dataset.h"
#include "link/screen_exchange.h"
#include "link/link.h"
#include "link/transfer_progress.h"
#include "messages/unsaved_read_text.h"
#include "ui/console.h"
#include "ui/field_entry.h"

namespace qm {
namespace {

// Before the wake-up: a read not saved is named above the Enter prompt, as
// the data set in memory goes now.
void PrepareWakeUp(Program& p) {
  if (const std::string unsaved = UnsavedReadLine(p.data, p.setup.languageFile); !unsaved.empty()) {
    SetCursor(p, p.layout.bottomRow - 1, 1, 0);
    Print(p, unsaved);
  }
  SetCursor(p, p.layout.promptRow, 18, 1);
  PrintLine(p, p.message(4));
  ClearDataSet(p.data, p.setup.defaultIdText1);
  p.data.unsavedReadTime.clear();
  p.data.configBlock.fill(0);
}

// The date and time of the transfer under its heading, while readings come;
// the progress line below them shows the screen.
void ShowTransferScreen(Program& p) {
  const int row = p.layout.promptRow;
  ClearPromptLines(p, row);
  const int c = CentredColumn(p, p.message(69));
  SetCursor(p, row, c, 1);
  SetColour(p, kInverse);
  PrintLine(p, p.message(69));
  SetColour(p, kNormal);
  PrintLine(p);
  SetCursor(p, 0, c, 1);
  PrintLine(p, p.message(19) + ":  " + p.data.transferDate);
  SetCursor(p, 0, c, 0);
  PrintLine(p, p.message(20) + ":  " + p.data.transferTime);
}

// The screen around the exchange: the operator's Enter, the transfer's
// date and time, the progress line and the raw dump owed.
class ReadScreen : public ExchangeObserver {
 public:
  explicit ReadScreen(Program& p) : p_(p) {}

  void goAhead() override {
    WaitEnter(p_);
    ClearScreen(p_);
    SetCursor(p_, p_.layout.promptRow, CentredColumn(p_, p_.message(175)), 0);
    SetColour(p_, kInverse);
    PrintLine(p_, p_.message(175));
    SetColour(p_, kNormal);
  }
  void reopening() override {
    p_.data.transferTime = p_.clock.timeText();
    p_.data.transferDate = p_.clock.dateText();
  }
  void blockReceived(const DataSet& d) override {
    if (!p_.link.rawDumpOwed) return;
    p_.data.configBlock = d.configBlock;
    ShowRawDump(p_);
  }
  void blockAccepted(const DataSet& d) override {
    if (live_) return;
    ShowTransferScreen(p_);
    progress_.emplace(p_, d.readingCount);
  }
  void readingsProgress(int readings, int /*of*/) override { progress_->received(readings); }

  void forLiveDisplay() { live_ = true; }
  void readingsDone() { progress_->finished(); }

 private:
  Program& p_;
  bool live_ = false;
  std::optional<TransferProgress> progress_;
};

// The received data set becomes the one in memory, dated by the reopening.
void Keep(Program& p, DataSet&& received) {
  received.transferDate = p.data.transferDate;
  received.transferTime = p.data.transferTime;
  p.data = std::move(received);
}

[[noreturn]] void TimeOut(Program& p) {
  CloseAllChannels(p);
  ClearScreen(p);
  SetCursor(p, p.layout.topRow, CentredColumn(p, p.message(6)), 1);
  PrintLine(p, p.message(6));
  SetCursor(p, p.layout.middleRow, 1, 1);
  PrintLine(p, p.message(7));
  PrintLine(p);
  PrintLine(p, p.message(9));
  Beep(p);
  WaitEnter(p);
  ClearScreen(p);
  throw MenuTransfer{kMainMenu};
}

void Decode(Program& p) {
  WithRecovery(p, Step::None, kBlockDecoding, [&] { DecodeConfigBlock(p); });
}

// One identification question on the prompt row: the default is shown and
// an empty entry keeps it.
std::string AskIdText(Program& p, int label, int length, const std::string& shown) {
  Print(p, p.message(label) + "   ");
  return AskField(p, FieldKind::Text, length, FieldOptions::Keep(shown));
}

void CompleteRead(Program& p) {
  DataSet& d = p.data;
  ClearAnalysisMarks(d);
  d.dataSetName = p.message(61);
  d.unsavedReadTime = p.clock.timeText();
  ClearScreen(p);
  SetCursor(p, p.layout.promptRow, 1, 1);
  PrintLine(p, p.message(7));
  try {
    Decode(p);
  } catch (...) {
    // A block that cannot be decoded leaves no data set behind.
    d.dataSetName = kNoDataSetName;
    d.unsavedReadTime.clear();
    throw;
  }
  ClearPromptLines(p, p.layout.bottomRow);
  Beep(p);
  WaitEnter(p);
  ClearScreen(p);
  SetCursor(p, p.layout.topRow, 5, 1);
  PrintLine(p, p.message(70) + ":");
  SetCursor(p, p.layout.promptRow, 1, 1);
  ProgramSetup& s = p.setup;
  s.defaultIdText2 = AskIdText(p, 71, s.idText2Length, s.defaultIdText2);
  if (IdText3IsInstrumentNumber(d.configBlock)) {
    d.idText3 = d.instrumentNumber;
  } else {
    ClearPromptLines(p, p.layout.promptRow);
    s.defaultIdText3 = AskIdText(p, 72, s.idText3Length, s.defaultIdText3);
    d.idText3 = s.defaultIdText3;
  }
  d.idText2 = s.defaultIdText2;
}

}  // namespace

void ReadInstrument(Program& p, ReadMode mode) {
  const bool live = mode == ReadMode::Live;
  if (mode == ReadMode::RawDump) p.link.rawDumpOwed = true;
  PrepareWakeUp(p);
  ReadScreen screen(p);
  if (live) screen.forLiveDisplay();
  ScreenPausingClock clock(p);
  for (;;) {
    ExchangeLine line = ScreenExchangeLine(p, clock);
    ExchangeResult<DataSet> result = live ? ReadLiveBlock(line, p.data, screen) : ReadDataSet(line, p.data, screen);
    if (auto* d = std::get_if<DataSet>(&result)) {
      Keep(p, std::move(*d));
      break;
    }
    const ExchangeFailure& failure = std::get<ExchangeFailure>(result);
    switch (failure.kind) {
      case ExchangeFailure::Kind::PortError:
        if (TryAgainAfter(p, failure)) continue;
        return;
      case ExchangeFailure::Kind::BlockTimeOut:
        if (live) return ManualFullScale(p);
        TimeOut(p);
      case ExchangeFailure::Kind::ReadingsTimeOut:
        TimeOut(p);
      case ExchangeFailure::Kind::BlockRefused:
        RefuseBlock(p, failure.refusal);
    }
  }
  if (live) {
    Decode(p);
    return LiveDisplay(p);
  }
  screen.readingsDone();
  CompleteRead(p);
}

}  // namespace qm

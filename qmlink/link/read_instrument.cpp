#include "config/textforms.h"
#include "control.h"
#include "data/config_block_decoding.h"
#include "data/dataset.h"
#include "link/line_steps.h"
#include "link/link.h"
#include "link/transfer_progress.h"
#include "messages/unsaved_read_text.h"
#include "ui/console.h"
#include "ui/field_entry.h"

namespace qm {
namespace {

// Opens the port, wakes the instrument with two 0x00 bytes and, after the
// operator's Enter, closes the port for 2 s and opens it again: the low
// pulse on DTR and RTS starts the instrument's transmission. A read not saved
// is named above the Enter prompt, as the data set in memory goes now.
void WakeUp(Program& p) {
  if (const std::string unsaved = UnsavedReadLine(p.data, p.setup.languageFile); !unsaved.empty()) {
    SetCursor(p, p.layout.bottomRow - 1, 1, 0);
    Print(p, unsaved);
  }
  SetCursor(p, p.layout.promptRow, 18, 1);
  PrintLine(p, p.message(4));
  ClearDataSet(p.data, p.setup.defaultIdText1);
  p.data.unsavedReadTime.clear();
  p.data.configBlock.fill(0);
  // A refused open text is changed by the handler to its fallback form, which
  // the later exchanges open too.
  WithRecovery(p, Step::WakeUp, kFirstOpening, p.comOpenString, [&] { p.os.serial.open(p.comOpenString); });
  Pause(p, 250);
  SendZero(p, kWakeUpBytes, Step::WakeUp);
  SendZero(p, kWakeUpBytes, Step::WakeUp);
  WaitEnter(p);
  ClearScreen(p);
  SetCursor(p, p.layout.promptRow, CentredColumn(p, p.message(175)), 0);
  SetColour(p, kInverse);
  PrintLine(p, p.message(175));
  SetColour(p, kNormal);
  p.os.serial.close();
  Pause(p, 2000);
  p.data.transferTime = p.clock.timeText();
  p.data.transferDate = p.clock.dateText();
  WithRecovery(p, Step::None, kSecondOpening, [&] { p.os.serial.open(p.comOpenString); });
}

// Receives the 34 block bytes, each acknowledged; false at a time-out.
bool ReceiveConfigBlock(Program& p) {
  for (int i = 0; i < kConfigBlockLength; ++i) {
    auto byte = ReceiveByte(p, kBlockReception, kByteLimit);
    if (!byte) return false;
    p.data.configBlock[static_cast<size_t>(i)] = AsReceived(p, *byte);
    SendZero(p, kBlockReception);
  }
  return true;
}

// Receives readingCount readings of one or two bytes, each byte acknowledged
// on its own, with the progress line kept up; false at a time-out.
bool ReceiveReadings(Program& p) {
  DataSet& d = p.data;
  const bool pairs = d.fullScaleCounts == 1000;
  TransferProgress progress(p, d.readingCount);
  for (int i = 0; i < d.readingCount; ++i) {
    int bytes[2] = {0, 0};
    for (int k = 0; k < (pairs ? 2 : 1); ++k) {
      auto byte = ReceiveByte(p, kReadingsReception, kByteLimit);
      if (!byte) return false;
      SendZero(p, kReadingsReception);
      bytes[k] = AsReceived(p, *byte);
    }
    d.readings[static_cast<size_t>(i)] = pairs ? PairReading(bytes[0], bytes[1]) : static_cast<std::int16_t>(bytes[0]);
    progress.received(i + 1);
  }
  progress.finished();
  return true;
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
  WakeUp(p);
  DataSet& d = p.data;
  d.readingCount = 0;
  if (!ReceiveConfigBlock(p)) {
    if (live) return ManualFullScale(p);
    TimeOut(p);
  }
  CheckConfigBlock(p, live);
  if (live) {
    Decode(p);
    return LiveDisplay(p);
  }
  ShowTransferScreen(p);
  if (!ReceiveReadings(p)) TimeOut(p);
  CompleteRead(p);
}

}  // namespace qm

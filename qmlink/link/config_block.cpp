#include "link/config_block.h"

#include <initializer_list>

#include "config/textforms.h"
#include "control.h"
#include "ui/console.h"

namespace qm {
namespace {

// Ends the check with a notice kept under the main menu.
[[noreturn]] void Refuse(Program& p, std::initializer_list<int> messages) {
  ClearScreen(p);
  for (int n : messages) PrintLine(p, p.message(n));
  Beep(p);
  p.menu.keepScreen = true;
  throw MenuTransfer{kMainMenu};
}

}  // namespace

void ShowRawDump(Program& p) {
  ClearScreen(p);
  // Eight columns each, so an 80-column screen wraps them ten to a row.
  for (int value : p.data.configBlock) Print(p, PictureForm("########", value));
  WaitEnter(p);
  ClearScreen(p);
  p.link.rawDumpOwed = false;
  throw MenuTransfer{kMainMenu};
}

void RefuseBlock(Program& p, BlockCheck check) {
  switch (check) {
    case BlockCheck::UnknownKind: Refuse(p, {62, 63});
    case BlockCheck::NoReadings: Refuse(p, {64});
    case BlockCheck::Accepted: return;
  }
}

void CheckConfigBlock(Program& p, bool forLiveDisplay) {
  if (p.link.rawDumpOwed) ShowRawDump(p);
  RefuseBlock(p, CheckConfigBlock(p.data, !forLiveDisplay));
}

void DecodeConfigBlock(Program& p) { DecodeConfigBlock(p.data, p.setup.types, BlockTextsOf(p.messages)); }

void DecodeConfigBlockAgain(Program& p) {
  DecodeConfigBlockAgain(p.data, p.setup.types, BlockTextsOf(p.messages));
}

void DecodeHeldDataSet(Program& p) { DecodeHeldDataSet(p.data, p.setup.types, BlockTextsOf(p.messages)); }

}  // namespace qm

#include "config/setup_files.h"
#include "control.h"
#include "screens/data_files.h"
#include "link/config_block.h"
#include "screens/language_selection.h"
#include "shell/menus.h"
#include "ui/console.h"
#include "ui/menu_drawing.h"
#include "screens/port_screens.h"
#include "screens/setup_screens.h"

namespace qm {
namespace {

// SETUP.PGM is written only when a screen changed something. A failure is
// reported by the error handler, which comes back to this menu.
void WriteIfChanged(Program& p) {
  if (!p.setupChanged) return;
  p.setupWriteFailed = true;  // until the write succeeds
  ConcerningFile(kProgramSetupFile, [&] { WriteProgramSetup(p.os.files, p.setup); });
  p.setupChanged = false;
  p.setupWriteFailed = false;
}

// Key 9. Once the operator has been told that the setup cannot be written
// (a full disk), the menu is left after one more try whether or not it
// succeeds: the changes stay in memory and setupChanged stays set, so the
// next write catches up.
[[noreturn]] void LeaveSetupMenu(Program& p) {
  if (p.setupWriteFailed) {
    try {
      WriteIfChanged(p);
    } catch (const RunTimeError&) {
    }
    p.setupWriteFailed = false;
  } else {
    WriteIfChanged(p);
  }
  ClearScreen(p);
  throw MenuTransfer{kMainMenu};
}

// The actions of keys 1 to 8; each ends with the setup menu drawn afresh
// (in the new language after a language change).
[[noreturn]] void SetupAction(Program& p, int choice) {
  switch (choice) {
    case 1: BaudRateScreen(p); break;
    case 2:
      SerialPortScreen(p);
      PrinterPortScreen(p);
      break;
    case 3:
      ClearScreen(p);
      DataDriveScreen(p);
      break;
    case 4:
      ClearScreen(p);
      // Written first, so that discarding the new colours, which reads the
      // file back, keeps every change made before them.
      WriteIfChanged(p);
      ColourSetup(p);
      break;
    case 5: WarningSoundScreen(p); break;
    case 6: QuantityNamesScreen(p); break;
    case 7:
      SelectLanguage(p);
      DecodeConfigBlockAgain(p);  // the data set's texts in the new language too
      break;
    case 8:
      ClearScreen(p);
      // The quit word of the name prompt comes back to this menu.
      LoadDataSet(p, AskDataSetName(p));
      ExportDataSet(p);
      break;
  }
  throw MenuTransfer{kSetupMenu};
}

}  // namespace

void SetupMenu(Program& p) {
  MenuEntry(p, kSetupMenu);
  CloseAllChannels(p);
  DrawMenu(p, 31, 39, 94);
  for (;;) {
    const std::string key = ReadMenuKey(p);
    const int choice = KeyValue(key);
    if (choice >= 1 && choice <= 8) SetupAction(p, choice);
    if (key == "9") LeaveSetupMenu(p);
    Beep(p);
  }
}

}  // namespace qm

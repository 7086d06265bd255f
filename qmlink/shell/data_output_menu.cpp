/*
 * Runs the menu from which the data set in memory is saved, printed or shown on screen. The key
 * loop has no normal return: control leaves it by an exception, such as the MenuTransfer to the
 * main menu.
 */
#include "config/setup_files.h"
#include "control.h"
#include "screens/data_files.h"
#include "shell/menus.h"
#include "ui/console.h"
#include "ui/menu_drawing.h"

namespace qm {
namespace {

// Reads SETUP.PRN into p.printerSetup and p.setupCheckRead. A missing file
// lets the operator name another; the opening is then tried with that name.
void ReadPrinterSetup(Program& p) {
  p.currentFileName = kPrinterSetupFile;
  // The lambda reads currentFileName afresh on each try, so a name chosen during recovery takes
  // effect.
  const std::string content = WithRecovery(p, Step::OpeningPrinterSetup, kPrinterSetupOpening,
                                           [&] { return p.os.files.readFile(p.currentFileName); });
  ParsePrinterSetup(content, p.printerSetup, p.setupCheckRead);
}

}  // namespace

void DataOutputMenu(Program& p, bool afterDataCheck) {
  // The error handler passes afterDataCheck as true when it comes back here, which skips this
  // check.
  if (!afterDataCheck && p.data.dataSetName == "None") {
    Print(p, p.message(43) + "   " + p.message(96));
    p.screen.newLine();
    Beep(p);
    throw MenuTransfer{kMainMenu};
  }
  MenuEntry(p, kDataOutputMenu);
  CloseChannelsShowingPrintedFile(p);
  DrawMenu(p, 73, 77, 0);
  for (;;) {
    ReadMenuKey(p);
    if (p.menu.menuKey == "1") {
      ClearScreen(p);
      SaveDataSet(p, AskDataSetName(p));
    }
    if (p.menu.menuKey == "2") {
      p.report.printerOutput = true;
      ClearScreen(p);
      ReadPrinterSetup(p);
      // An incomplete printer setup stops here, before the printer session can use it.
      if (p.setupCheckRead != kPrinterSetupItems) throw RunTimeError(kBadDataFile);
      PrinterSession(p);
    }
    if (p.menu.menuKey == "3") ScreenSession(p);
    if (p.menu.menuKey == "4") {
      ClearScreen(p);
      throw MenuTransfer{kMainMenu};
    }
    Beep(p);
  }
}

}  // namespace qm

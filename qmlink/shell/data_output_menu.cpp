#include "config/setup_files.h"
#include "control.h"
#include "data/dataset.h"
#include "screens/data_files.h"
#include "shell/menus.h"
#include "ui/console.h"
#include "ui/menu_drawing.h"

namespace qm {
namespace {

// Reads SETUP.PRN into p.printerSetup and checks its item count. A missing
// file lets the operator name another; the opening is then tried with that
// name, which the errors after it name too.
void ReadPrinterSetup(Program& p) {
  std::string fileName = kPrinterSetupFile;
  const std::string content = WithRecovery(p, Step::OpeningPrinterSetup, kPrinterSetupOpening, fileName, [&] {
    return ConcerningFile(fileName, [&] { return p.os.files.readFile(fileName); });
  });
  ConcerningFile(fileName, [&] {
    int checkRead = 0;
    ParsePrinterSetup(content, p.printerSetup, checkRead);
    if (checkRead != kPrinterSetupItems) throw RunTimeError(kBadDataFile);
  });
}

}  // namespace

void DataOutputMenu(Program& p, bool afterDataCheck) {
  if (!afterDataCheck && !HoldsDataSet(p.data)) {
    Print(p, p.message(43) + "   " + p.message(96));
    p.screen.newLine();
    Beep(p);
    throw MenuTransfer{kMainMenu};
  }
  MenuEntry(p, kDataOutputMenu);
  CloseChannelsShowingPrintedFile(p);
  DrawMenu(p, 73, 77, 0);
  for (;;) {
    const std::string key = ReadMenuKey(p);
    if (key == "1") {
      ClearScreen(p);
      SaveDataSet(p, AskDataSetName(p));
    }
    if (key == "2") {
      p.report.printerOutput = true;
      ClearScreen(p);
      ReadPrinterSetup(p);
      PrinterSession(p);
    }
    if (key == "3") ScreenSession(p);
    if (key == "4") {
      ClearScreen(p);
      throw MenuTransfer{kMainMenu};
    }
    Beep(p);
  }
}

}  // namespace qm

#include "control.h"
#include "shell/menus.h"
#include "ui/console.h"
#include "ui/menu_drawing.h"

namespace qm {

void DataOutputMenu(Program& p, bool afterDataCheck) {
  if (!afterDataCheck && p.data.dataSetName == "None") {
    Print(p, p.message(43) + "   " + p.message(96));
    p.screen.newLine();
    Beep(p);
    throw MenuTransfer{kMainMenu};
  }
  MenuEntry(p, kDataOutputMenu);
  CloseAllChannels(p);
  DrawMenu(p, 73, 77, 0);
  for (;;) {
    ReadMenuKey(p);
    if (p.menuKey == "4") {
      ClearScreen(p);
      throw MenuTransfer{kMainMenu};
    }
    Beep(p);
  }
}

}  // namespace qm

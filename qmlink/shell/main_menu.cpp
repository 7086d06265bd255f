#include "config/setup_files.h"
#include "control.h"
#include "screens/data_files.h"
#include "link/link.h"
#include "shell/menus.h"
#include "shell/startup.h"
#include "ui/console.h"
#include "ui/menu_drawing.h"
#include "ui/menu_notice.h"

namespace qm {
namespace {

// The place the error reports name for the load of a file chosen from the list.
constexpr int kChosenFileLoad = 101;

// The hidden service keys: 0 then 5 or 6 shows the instrument's raw
// configuration block at the next read, with received bytes inverted (5) or
// as they come (6).
void ServiceSequence(Program& p) {
  const std::string key = ReadMenuKey(p);
  if (key == "5" || key == "6") {
    ClearScreen(p);
    p.setup.invertReceivedBytes = key == "5" ? -1 : 0;
    ReadInstrument(p, ReadMode::RawDump);
  }
  Beep(p);
}

}  // namespace

void MenuEntry(Program& p, int menu) {
  if (p.menu.keepScreen && p.menu.currentMenu == menu) {
    p.menu.keepScreen = false;
  } else {
    ClearScreen(p);
  }
  p.menu.currentMenu = menu;
  ShowPendingNotice(p);
}

void MainMenu(Program& p) {
  MenuEntry(p, kMainMenu);
  CloseChannelsShowingPrintedFile(p);
  p.data.fullScaleCounts = 200;
  DrawMenu(p, 23, 30, 150);
  for (;;) {
    const std::string key = ReadMenuKey(p);
    if (key == "1") {
      ClearScreen(p);
      ReadInstrument(p, ReadMode::Transfer);
      throw MenuTransfer{kDataOutputMenu};
    }
    if (key == "2") {
      ClearScreen(p);
      LoadDataSet(p, AskDataSetName(p));
      throw MenuTransfer{kDataOutputMenu};
    }
    if (key == "3") {
      const ListAnswer chosen = ListDataFiles(p, FileList::DataFiles);
      WithRecovery(p, Step::DataFileChoice, kChosenFileLoad, [&] { LoadDataSet(p, chosen); });
      throw MenuTransfer{kDataOutputMenu};
    }
    if (key == "4") {
      ClearScreen(p);
      ShowLiveIntro(p);
      ReadInstrument(p, ReadMode::Live);
      throw MenuTransfer{kMainMenu};
    }
    if (key == "5") throw MenuTransfer{kSetupMenu};
    if (key == "6") {
      // The reports of the data set held are those of its read or load.
      DecodeHeldDataSet(p);
      throw MenuTransfer{kDataOutputMenu};
    }
    if (key == "7") {
      ClearScreen(p);
      RunShell(p);
      throw MenuTransfer{kMainMenu};
    }
    if (key == "8") {
      ExitProgram(p);
      throw MenuTransfer{kMainMenu};
    }
    if (key == "0") {
      ServiceSequence(p);
      continue;
    }
    Beep(p);
  }
}

void RunShell(Program& p) {
  SetCursor(p, p.layout.promptRow, 1, 0);
  PrintLine(p, p.message(226));
  Beep(p);
  Pause(p, 3000);
  ClearScreen(p);
  p.os.display.present(p.screen);
  p.os.shell.run();
  ClearScreen(p);
}

void ExitProgram(Program& p) {
  if (AskToEnd(p)) LeaveProgram(p);
}

void LeaveProgram(Program& p) {
  p.menu.currentMenu = kMainMenu;  // a write that fails is reported above the main menu
  const auto writeSetup = [&p] {
    ConcerningFile(kProgramSetupFile, [&] { WriteProgramSetup(p.os.files, p.setup); });
    p.setupChanged = false;
  };
  if (p.exitWriteFailed) {
    // The operator has been told that the setup could not be written: one
    // more try, and the program ends whether or not it succeeds.
    try {
      writeSetup();
    } catch (const RunTimeError&) {
    }
    EndProgram(p);
  }
  p.exitWriteFailed = true;  // until the write below succeeds, which ends the program
  writeSetup();              // a failure is reported, and the main menu follows
  EndProgram(p);
}

}  // namespace qm

// The two ways into the output actions menu, the printer run and the screen,
// and what the end of a printer run shows.
#include <algorithm>
#include <string>

#include "config/textforms.h"
#include "control.h"
#include "platform/host_errors.h"
#include "reports/report_engine.h"
#include "screens/data_files.h"
#include "shell/menus.h"
#include "ui/console.h"
#include "ui/menu_notice.h"

namespace qm {
namespace {

// The condensed question: only Y and N are taken, other keys beep.
bool AskCondensed(Program& p) {
  SetCursor(p, p.layout.middleRow, 1, 1);
  Print(p, p.message(228));
  for (;;) {
    const std::string answer = UpperCase(ReadKey(p));
    if (answer == "Y") return true;
    if (answer == "N") return false;
    Beep(p);
  }
}

void CentredNotice(Program& p, int messageNumber) {
  const std::string& text = p.message(messageNumber);
  SetCursor(p, p.layout.middleRow, std::max(1, CentredColumn(p, text)), 0);
  Print(p, text);
  p.screen.newLine();
}

}  // namespace

std::string ChooseAnotherPrinterSetup(Program& p) {
  const ListAnswer chosen = ListDataFiles(p, FileList::PrinterSetupFiles);
  if (chosen.empty()) {
    ClearScreen(p);
    throw MenuTransfer{kDataOutputMenu};
  }
  std::string fileName = chosen.picked;  // the listed file, whatever its name
  if (fileName.empty()) {
    const SplitName split = TypedFileName(p, chosen.typed);
    p.dataPath = split.dataPath;
    fileName = split.baseName + ".PRN";
  }
  ClearScreen(p);
  return fileName;
}

void PrinterSession(Program& p) {
  PrinterSetup& s = p.printerSetup;
  ReportState& r = p.report;
  bool condensed = false;
  if (!s.condensedOnCode.empty()) {
    condensed = AskCondensed(p);
    if (!condensed) {
      s.condensedOnCode.clear();
      s.condensedOffCode.clear();
    }
  }
  ClearScreen(p);
  CentredNotice(p, 158);
  Beep(p);
  WaitEnter(p);
  PrinterGeometry(r, s, condensed);
  OpenPrinterOutput(p);
  r.extraOutputItem = 163;
  ClearPromptLines(p, p.layout.bottomRow);
  BeginPrinterRun(r, s);
  throw MenuTransfer{kOutputMenu};
}

void CloseChannelsShowingPrintedFile(Program& p) {
  const bool printing = p.os.printer.isOpen();
  CloseAllChannels(p);
  if (!printing) return;
  // Where the new file went, in the notice a save or an export leaves too.
  // A long path gives way in its middle: the file's own name stays in sight.
  ShowNotice(p, ShortenedPath(p.os.printer.madeFileShown(), static_cast<std::size_t>(std::max(0, p.layout.lastColumn))));
}

void ScreenSession(Program& p) {
  ReportState& r = p.report;
  r.printerOutput = false;
  r.extraOutputItem = 0;
  OpenScreenOutput(p);
  ScreenGeometry(p);
  throw MenuTransfer{kOutputMenu};
}

}  // namespace qm

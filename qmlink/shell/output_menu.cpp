#include "control.h"
#include "screens/analysis_screens.h"
#include "screens/offset_screen.h"
#include "reports/configuration_report.h"
#include "reports/report_engine.h"
#include "shell/menus.h"
#include "ui/console.h"
#include "ui/menu_drawing.h"

namespace qm {
namespace {

// Leaving the output: the printer's end codes when a printer run is still
// open (an error has closed it, and abandoned the run, otherwise).
void EndOutput(Program& p) { EndPrinterRun(p.report, p.printerSetup); }

// Output items 1 to 5: a report, most after an analysis.
void OutputAction(Program& p, int choice) {
  switch (choice) {
    case 1: ConfigurationReport(p); break;
    case 2: TableReport(p); break;
    case 3: TimeWeightedAverage(p); break;
    case 4: MovingWindowExtremes(p); break;
    case 5: ChartReport(p); break;
  }
}

void NewPage(Program& p) {
  NewPrinterPage(p.report);
  ClearPromptLines(p, p.layout.bottomRow);
  Pause(p, 250);
  Print(p, p.message(230));
}

}  // namespace

void OutputMenu(Program& p) {
  ReportState& r = p.report;
  r.outputAborted = false;
  // What the last action left for the printer goes out before the operator is asked again.
  OutputChannel(r.channel).flush();
  MenuEntry(p, kOutputMenu);
  DrawMenu(p, 85, 94, r.extraOutputItem);
  for (;;) {
    const std::string key = ReadMenuKey(p);
    const int choice = KeyValue(key);  // a key that is no digit has the value 0
    if (choice >= 1 && choice <= 5) {
      ClearScreen(p);
      OutputAction(p, choice);
      // A moving window stopped with the stop key has nothing to show or to separate.
      if (choice == 4 && p.analysis.windowStopped) throw MenuTransfer{kOutputMenu};
      AfterOutput(p, choice);
    }
    if (key == "6") {
      ChartScaleScreen(p);
      throw MenuTransfer{kOutputMenu};
    }
    if (key == "7") {
      OffsetScreen(p);
      throw MenuTransfer{kOutputMenu};
    }
    if (key == "8") {
      EndOutput(p);
      throw MenuTransfer{kDataOutputMenu};
    }
    if (key == "9") {
      EndOutput(p);
      ClearScreen(p);
      throw MenuTransfer{kMainMenu};
    }
    if (key == "0" && r.printerOutput) {
      NewPage(p);
      continue;
    }
    Beep(p);
  }
}

void AfterOutput(Program& p, int choice) {
  ReportState& r = p.report;
  OutputChannel out(r.channel);
  out.flush();
  if (!r.outputAborted && (!r.printerOutput || choice == 4)) WaitEnter(p);
  SeparateOutputs(r, p.printerSetup.printerPageLines);
  throw MenuTransfer{kOutputMenu};
}

}  // namespace qm

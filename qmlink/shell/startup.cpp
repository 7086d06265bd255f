#include "shell/startup.h"

#include <algorithm>

#include "config/setup_files.h"
#include "config/textforms.h"
#include "control.h"
#include "messages/language_loader.h"
#include "screens/clock_questions.h"
#include "shell/error_handler.h"
#include "ui/console.h"
#include "ui/title_band.h"

namespace qm {
namespace {

// Screen sizes the program can keep a copy of; anything else in a damaged
// setup file is held to this range rather than trusted.
int screenDimension(int value, int largest) { return std::clamp(value, 1, largest); }

// Asks the display whether it can show colour; a display that cannot refuses
// the colour graphics modes with error 5.
void ProbeDisplay(Program& p) {
  if (!p.os.display.canShowColour()) throw RunTimeError(kRefusedRequest);
}

}  // namespace

void InitDefaults(Program& p) {
  p.field.fieldKind = FieldKind::Text;
  p.layout = ComputeLayout(p.setup);
  p.data.dataSetName = "None";
  p.setupChanged = false;
  p.console.promptExtraLines = 0;
  p.data.idText2 = p.setup.defaultIdText2;
  p.data.idText3 = p.setup.defaultIdText3;
  p.dataPath = p.setup.savedDataPath;
}

void StartUp(Program& p) {
  // A write of the setup file that a crash or a kill cut short left its
  // temporary file beside it.
  p.os.files.removeLeftovers(kProgramSetupFile);
  try {
    p.currentFileName = kProgramSetupFile;
    p.programSetupCheck = kProgramSetupItems;
    p.setupCheckRead = ReadProgramSetup(p.os.files, p.setup);
    if (p.setupCheckRead != p.programSetupCheck) throw RunTimeError(kBadDataFile);
    InitDefaults(p);
    // So may a save or an export into the data directory have done.
    p.os.files.removeLeftovers(p.dataPath + "*" + p.setup.dataFileExtension);
    p.os.files.removeLeftovers(p.dataPath + "*" + p.setup.exportFileExtension);
    p.comOpenString = ComOpenText(p.setup);
    try {
      ProbeDisplay(p);
    } catch (const RunTimeError& e) {
      if (e.number != kRefusedRequest) throw;
      p.setup.colourDisplay = 0;
      p.setup.normalColour = 7;
    }
    p.screen.resize(screenDimension(p.setup.screenRows, 100), screenDimension(p.setup.screenWidth, 255));
    ClearScreen(p);
    ShowTitle(p);
    LoadLanguageFile(p, p.setup.languageFile);
  } catch (const RunTimeError& e) {
    StartUpFailure(p, e);
  }
  p.handler.errorHandler = ErrorHandler;
}

void StartUpQuestions(Program& p) {
  AskDate(p);
  AskTime(p);
  AskIdText1(p);
  ClearScreen(p);
  throw MenuTransfer{kMainMenu};
}

void StartUpFailure(Program& p, const RunTimeError& e) {
  if (e.number == kBadDataFile)
    StartUpFailureLines(p, {"Error in diskfile: " + p.currentFileName, "",
                            "Refer to the QM-7 manual for instructions."});
  StartUpFailureLines(p, {"Error encountered during program setup.", "",
                          "Copy the the files from the origional QM-7 Program Diskette."});
}

void StartUpFailureLines(Program& p, const std::vector<std::string>& lines) {
  ClearScreen(p);
  SetCursor(p, 5, 1, 0);
  for (const std::string& line : lines) PrintLine(p, line);
  PrintLine(p);
  Print(p, "Press any key to continue.");
  WaitKey(p);
  EndProgram(p);
}

void EndProgram(Program& p) {
  CloseAllChannels(p);
  ClearScreen(p);
  p.screen.moveCursor(1, 1);
  p.screen.setCursorVisible(true);
  p.screen.setCursorShape(0, 13);
  p.os.display.present(p.screen);
  throw ProgramEnd{};
}

}  // namespace qm

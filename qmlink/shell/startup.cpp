#include "shell/startup.h"

#include <algorithm>
#include <string_view>
#include <utility>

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

// The advice stays clear of the last column, so the screen never scrolls.
constexpr std::size_t kAdviceWidth = 79;

// `text` in lines of at most `width` characters, broken at blanks; a word
// longer than a line (a path without blanks) is cut into pieces of a line.
std::vector<std::string> WrapAtBlanks(const std::string& text, std::size_t width) {
  std::vector<std::string> lines(1);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = std::min(text.find(' ', pos), text.size());
    std::string_view word(text.data() + pos, end - pos);
    pos = end + 1;
    while (!word.empty()) {
      std::string& line = lines.back();
      const std::size_t room = line.empty() ? width : width - std::min(width, line.size() + 1);
      if (room == 0 || (word.size() > room && word.size() <= width)) {
        lines.emplace_back();
        continue;
      }
      if (!line.empty()) line += ' ';
      line += word.substr(0, room);
      word.remove_prefix(std::min(room, word.size()));
    }
  }
  return lines;
}

}  // namespace

void InitDefaults(Program& p) {
  p.layout = ComputeLayout(p.setup);
  p.data.dataSetName = kNoDataSetName;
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
  // And a printer run into a file of its own, killed before its end.
  p.os.printer.removeLeftovers();
  try {
    // Until the language file is opened, a failure is the setup file's: the
    // start-up's message and advice name it.
    ConcerningFile(kProgramSetupFile, [&] {
      if (ReadProgramSetup(p.os.files, p.setup) != kProgramSetupItems) throw RunTimeError(kBadDataFile);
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
    });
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
  std::vector<std::string> lines;
  if (e.number == kBadDataFile)
    lines = {"Error in diskfile: " + e.fileName, "", "Refer to the QM-7 manual for instructions."};
  else
    lines = {"Error encountered during program setup.", "",
             "Copy the the files from the origional QM-7 Program Diskette."};
  if (!e.fileName.empty()) {
    lines.emplace_back();
    for (std::string& line : StartUpFileAdvice(e.fileName, static_cast<ErrorNumber>(e.number),
                                               p.os.files.workingDirectory()))
      lines.push_back(std::move(line));
  }
  StartUpFailureLines(p, lines);
}

std::vector<std::string> StartUpFileAdvice(const std::string& fileName, ErrorNumber error,
                                           const std::string& directory) {
  // A path too long for a few rows keeps its end, the part the operator knows.
  constexpr std::size_t kLongestPath = 120;
  std::string where = "the current directory";
  if (!directory.empty())
    where = directory.size() <= kLongestPath ? directory : "..." + directory.substr(directory.size() - kLongestPath);
  std::string advice;
  if (error == kFileNotFound)
    advice = fileName + " is missing in " + where + ": run qmlink --init here to copy the installed files.";
  else if (error == kPermissionDenied)
    advice = fileName + " in " + where + " cannot be read: permission denied.";
  else
    advice = fileName + " in " + where +
             " is damaged: remove it, then run qmlink --init here to copy the installed one.";
  return WrapAtBlanks(advice, kAdviceWidth);
}

void StartUpFailureLines(Program& p, const std::vector<std::string>& lines) {
  ClearScreen(p);
  SetCursor(p, 5, 1, 0);
  for (const std::string& line : lines) PrintLine(p, line);
  PrintLine(p);
  Print(p, "Press any key to continue.");
  WaitKey(p);
  EndProgram(p, kStartUpFailedStatus);
}

void EndProgram(Program& p, int status) {
  CloseAllChannels(p);
  ClearScreen(p);
  p.screen.moveCursor(1, 1);
  p.screen.setCursorVisible(true);
  p.screen.setCursorShape(0, 13);
  p.os.display.present(p.screen);
  throw ProgramEnd{status};
}

}  // namespace qm

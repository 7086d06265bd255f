#include "shell/error_handler.h"

#include <algorithm>
#include <string_view>

#include "config/setup_files.h"
#include "control.h"
#include "messages/language_loader.h"
#include "messages/reason_texts.h"
#include "platform/dos_names.h"
#include "shell/menus.h"
#include "ui/console.h"

namespace qm {
namespace {

// Clears `handlingError` however the rule ends.
struct RuleInProgress {
  explicit RuleInProgress(Program& p) : p(p) { p.handler.handlingError = true; }
  ~RuleInProgress() { p.handler.handlingError = false; }
  Program& p;
};

void clearedWith(Program& p, int messageNumber) {
  ClearScreen(p);
  Print(p, p.message(messageNumber));
}

void withLocation(Program& p, int messageNumber, int location) {
  clearedWith(p, messageNumber);
  PrintNumber(p, location);
  p.screen.newLine();
}

void withAdvice(Program& p, int messageNumber) {
  clearedWith(p, messageNumber);
  p.screen.newLine();
  p.screen.newLine();
  PrintLine(p, p.message(60));
}

// The drive of the file that failed: the letter before ":" in its name, else
// the working directory's drive, C.
std::string failedDrive(const RunTimeError& e) {
  return std::string(1, DriveLetterOf(e.fileName).value_or('C'));
}

void generalReport(Program& p, const RunTimeError& e) {
  CloseAllChannels(p);
  ClearScreen(p);
  Print(p, p.message(58));
  PrintNumber(p, e.number);
  Print(p, p.message(59));
  PrintNumber(p, e.location);
  p.screen.newLine();
  PrintLine(p, p.message(63));
}

// What this computer knows of the failure (the file or device and the
// system's reason), on a line of its own under the rule's lines, in the
// normal colour. Lower down a menu drawn over the kept message would hide it,
// so there it takes the row above the bottom row, which neither a menu nor a
// prompt uses. In the operator's language, and within the columns before the
// last, so the screen never scrolls: a long host name gives way in its middle.
void showDetail(Program& p, const RunTimeError& e) {
  const std::string detail =
      DetailInLanguage(e, p.setup.languageFile, static_cast<std::size_t>(std::max(0, p.layout.lastColumn)));
  if (detail.empty()) return;
  const Layout& l = p.layout;
  int row = p.screen.cursorRow() + (p.screen.cursorCol() > 1 ? 1 : 0);
  if (row >= l.topRow) row = std::max(row, l.bottomRow - 1);
  if (row >= l.bottomRow) return;
  const int fg = p.screen.foreground(), bg = p.screen.background();
  p.screen.moveCursor(row, 1);
  SetColour(p, kNormal);
  Print(p, detail);
  p.screen.setColours(fg, bg);
  p.screen.newLine();
}

// The common end: keep the message on screen and enter the current menu afresh.
[[noreturn]] void Exit(Program& p) {
  CloseAllChannels(p);
  p.menu.keepScreen = true;
  // The signal must not stop the way back to the menu (a tone the speaker
  // refuses is itself reported as an error).
  try {
    Beep(p);
  } catch (const RunTimeError&) {
  }
  const int menu = p.menu.currentMenu >= kMainMenu && p.menu.currentMenu <= kSetupMenu ? p.menu.currentMenu
                                                                                : kMainMenu;
  p.handler.handlingError = false;
  throw MenuTransfer{menu, menu == kDataOutputMenu};
}

}  // namespace

Resume ErrorHandler(Program& p, const RunTimeError& e, Step step, std::string& opened) {
  RuleInProgress rule(p);
  switch (e.number) {
    case kRefusedRequest:
      if (step == Step::SettingDate || step == Step::SettingTime) {
        Beep(p);
        return Resume::TryAgain;  // the question is asked again
      }
      clearedWith(p, 43);
      p.screen.newLine();
      break;
    case kDivisionByZero:
      clearedWith(p, 44);
      p.screen.newLine();
      break;
    case kDeviceTimeOut:
      withLocation(p, 45, e.location);
      if (step == Step::WakeUp) {
        CloseAllChannels(p);
        for (int m : {66, 67, 68}) PrintLine(p, p.message(m));
      }
      break;
    case kDeviceFault:
      withLocation(p, 46, e.location);
      break;
    case kOutOfPaper:
      clearedWith(p, 47);
      p.screen.newLine();
      break;
    case kFileNotFound:
      if (step == Step::OpeningPrinterSetup) {
        opened = ChooseAnotherPrinterSetup(p);
        return Resume::TryAgain;  // the opening is tried with the new name
      }
      if (step == Step::SaveCheck) {
        CloseAllChannels(p);
        return Resume::GoOn;  // the save goes on by creating the file
      }
      if (step == Step::DataFileChoice) {
        clearedWith(p, 48);
        p.screen.newLine();
        break;
      }
      if (step == Step::OpeningLanguageFile) {
        CloseAllChannels(p);
        ClearPromptLines(p, p.layout.bottomRow);
        Print(p, p.message(57));
        Beep(p);
        Pause(p, 1000);
        opened = p.setup.languageFile;
        return Resume::TryAgain;  // the opening is tried again
      }
      // A failed load leaves the data set in memory as it was, so it stays on offer.
      clearedWith(p, 49);
      PrintLine(p, " " + e.fileName);
      break;
    case kDeviceIoError:
      withLocation(p, 50, e.location);
      break;
    case kDiskFull:
    case kTooManyFiles:
      withAdvice(p, 51);
      break;
    case kBadFileName:
      if (step == Step::WakeUp && opened != ComOpenText(p.setup, Handshake::Without)) {
        opened = ComOpenText(p.setup, Handshake::Without);
        return Resume::TryAgain;  // the opening is tried again, once, with the fallback form
      }
      withAdvice(p, 52);
      break;
    case kDeviceUnavailable:
      clearedWith(p, 187);
      Print(p, " ");
      PrintNumber(p, e.location);
      p.screen.newLine();
      break;
    case kPermissionDenied:
      clearedWith(p, 53);
      PrintLine(p, " " + failedDrive(e) + p.message(54));
      break;
    case kDiskNotReady:
      clearedWith(p, 53);
      PrintLine(p, failedDrive(e) + p.message(55));
      break;
    case kDiskMediaError:
      clearedWith(p, 56);
      p.screen.newLine();
      break;
    case kPathNotFound:
      clearedWith(p, 233);
      PrintLine(p, " " + p.dataPath);
      break;
    case kBadDataFile: {
      // The texts of the language in use again: a bad language file may have garbled them.
      LoadLanguageFile(p, p.setup.languageFile);
      clearedWith(p, 108);
      PrintLine(p, ": " + e.fileName);
      break;
    }
    default:
      generalReport(p, e);
      break;
  }
  showDetail(p, e);
  Exit(p);
}

void NestedErrorHandler(Program& p, const RunTimeError& e) {
  p.handler.handlingError = true;
  generalReport(p, e);
  showDetail(p, e);
  p.menu.currentMenu = kMainMenu;
  Exit(p);
}

}  // namespace qm

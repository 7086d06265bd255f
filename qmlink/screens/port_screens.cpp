#include "screens/port_screens.h"

#include <algorithm>
#include <string>

#include "config/setup_files.h"
#include "config/textforms.h"
#include "screens/clock_questions.h"
#include "ui/console.h"
#include "ui/field_entry.h"

namespace qm {
namespace {

// Keys and letters are compared by their character codes, so "1" < "9" <
// "A" < "Z" < "a" and a key without a character ("\0H") comes before "1".
bool Within(const std::string& k, const std::string& low, const std::string& high) {
  return low <= k && k <= high;
}

std::string Blanks(int count) { return std::string(static_cast<size_t>(std::max(0, count)), ' '); }

// One port screen: the port in use, the question with the range of port
// numbers, and a key from "1" to `last`. Ends only on an acceptable key.
// Returns whether the port changed.
bool PortScreen(Program& p, int inUseMessage, int askMessage, const std::string& prefix,
                std::string& port, const std::string& last) {
  const Layout& l = p.layout;
  for (;;) {
    ClearScreen(p);
    SetCursor(p, l.topRow, 1, 1);
    PrintLine(p, p.message(inUseMessage) + "   " + port);
    SetCursor(p, l.topRow + 2, 1, 1);
    PrintLine(p, Blanks(l.lastColumn));
    SetCursor(p, l.topRow + 2, 1, 1);
    Print(p, p.message(askMessage) + "  [ 1 - " + last + " ]   ");
    const std::string k = WaitKey(p);
    if (Within(k, "1", last)) {
      const std::string chosen = prefix + k + ":";
      if (chosen == port) return false;
      port = chosen;
      p.setupChanged = true;
      return true;
    }
    Beep(p);
  }
}

bool IsLetter(const std::string& k) { return k.size() == 1 && k[0] >= 'A' && k[0] <= 'Z'; }

// The data directory for a drive and a typed directory: "C:" for none,
// else "C:\LOGS\" (one leading and one trailing "\" of the typed text dropped).
std::string DrivePath(const std::string& driveLetter, const std::string& typedDirectory) {
  std::string d = UpperCase(typedDirectory);
  if (!d.empty() && d.front() == '\\') d.erase(0, 1);
  if (!d.empty() && d.back() == '\\') d.pop_back();
  if (d.empty()) return driveLetter + ":";
  return UpperCase(driveLetter + ":\\" + d + "\\");
}

// Whether a typed rate's number value is one of 300, 600, ... 9600.
bool AcceptedBaudRate(const std::string& typed) {
  const double value = TextToNumber(typed);
  for (int k = 0; k <= 5; ++k)
    if (value == 300 << k) return true;
  return false;
}

}  // namespace

void SerialPortScreen(Program& p) {
  // The next exchange opens the new port at once.
  if (PortScreen(p, 173, 174, "COM", p.setup.comPort, p.setup.lastComPort)) p.comOpenString = ComOpenText(p.setup);
}

void PrinterPortScreen(Program& p) {
  PortScreen(p, 219, 220, "LPT", p.setup.printerPort, p.setup.lastPrinterPort);
}

void BaudRateScreen(Program& p) {
  const Layout& l = p.layout;
  ClearScreen(p);
  std::string rate = p.setup.baudRate;
  SetCursor(p, l.promptRow - 3, 1, 1);
  PrintLine(p, p.message(177) + " 300, 600, 1200, 2400, 4800, 9600");
  for (;;) {
    ClearPromptLines(p, l.promptRow);
    Print(p, p.message(178) + "  ");
    const int column = p.screen.cursorCol();
    PrintLine(p, p.setup.baudRate);
    // An empty line leaves the entry as it was: the rate in use at first,
    // a refused rate after a refusal.
    const std::string typed = ValueEntryLine(p, p.message(176), column, static_cast<int>(p.setup.baudRate.size()));
    if (!typed.empty()) rate = typed;
    if (AcceptedBaudRate(rate)) break;
    Beep(p);
  }
  // The value decides acceptance, the text is what is kept.
  if (rate != p.setup.baudRate) {
    p.setup.baudRate = rate;
    p.comOpenString = ComOpenText(p.setup);
    p.setupChanged = true;
  }
}

void DataDriveScreen(Program& p) {
  const Layout& l = p.layout;
  ProgramSetup& s = p.setup;
  if (p.dataPath == "*") p.dataPath = " ? :";
  SetCursor(p, l.topRow + 1, 1, 1);
  PrintLine(p, p.message(22));
  // An example of a data file's full name: directory, name placeholder, extension.
  PrintLine(p, p.message(117) + "   " + p.dataPath + p.message(133).substr(0, 8) + s.dataFileExtension);

  std::string drive;
  for (;;) {
    SetCursor(p, l.promptRow, 1, 1);
    Print(p, p.message(101) + "  [ A - " + UpperCase(s.lastDriveLetter) + " ]   ");
    const std::string k = UpperCase(AskField(p, FieldKind::Text, 1));
    // The highest letter is compared as stored: a lower-case one lets every
    // capital through. Only letters name drives.
    if (IsLetter(k) && Within(k, "A", s.lastDriveLetter)) {
      drive = k;
      break;
    }
    if (k == "*") {
      p.dataPath = "DATA\\";
      s.savedDataPath = p.dataPath;
      p.setupChanged = true;
      return;
    }
    Beep(p);
  }

  const std::string& label = p.message(128);
  SetCursor(p, l.bottomRow, 1, 1);
  Print(p, p.message(181) + " " + label + p.message(183) + " " + label);
  SetCursor(p, l.promptRow, 1, 1);
  Print(p, p.message(99) + "    ");
  // An empty directory is accepted: the drive's own directory.
  const std::string typed = AskField(p, FieldKind::Text, s.dataPathLength, FieldOptions::Keep());

  p.dataPath = DrivePath(drive, typed);
  s.savedDataPath = p.dataPath;
  p.setupChanged = true;
}

}  // namespace qm

#pragma once
// The one program context: every record and working value of a qmlink run,
// passed explicitly to the routines so a test can build a fresh program.
#include <string>

#include "records/setup_records.h"
#include "records/analysis_state.h"
#include "records/dataset.h"
#include "records/message_table.h"
#include "records/report_state.h"
#include "platform/platform.h"
#include "platform/program_clock.h"
#include "platform/screen_buffer.h"

namespace qm {

// Console routines' own state.
struct ConsoleState {
  int promptExtraLines = 0;  // rows above the given one that ClearPromptLines blanks too
  std::string lastKey;       // the last key read
  int cursorScanLine = 6;
  bool beepSilenced = false;  // a tone that cannot sound has been reported: Beep is silent
};

// What a typed field accepts.
enum class FieldKind {
  Text,     // any text: the standing kind
  Number,   // a number ("0" and the other spellings of zero included)
  Integer,  // a whole number
};

// Settings and results of typed field entry.
struct FieldState {
  int fieldMaxLength = 0;
  std::string fieldDefault;
  FieldKind fieldKind = FieldKind::Text;
  bool keepDefault = false;
  bool zeroAllowed = false;
  std::string fieldValue;
  int fieldRow = 0, fieldColumn = 0, fieldLength = 0;
  double fieldNumber = 0;
};

// Texts shared by the date, time and baud-rate entry lines.
struct EntryState {
  std::string dateEntry, timeEntry, baudEntry, entryLabel;
};

struct Program {
  explicit Program(Platform& platform) : os(platform), clock(platform.clock) {}

  Platform& os;
  ScreenBuffer screen;
  ProgramClock clock;

  ProgramSetup setup;
  PrinterSetup printerSetup;
  Layout layout;
  DataSet data;
  MessageTable messages;
  const std::string& message(int n) const { return messages(n); }

  ConsoleState console;
  FieldState field;
  EntryState entry;
  ReportState report;
  RangeSelection range;
  AnalysisResults analysis;

  std::string programVersion = "3.62";
  int currentMenu = 0;
  bool keepScreen = false;
  bool setupChanged = false;
  bool exitWriteFailed = false;  // leaving the program could not write the setup file
  bool setupWriteFailed = false;  // a write of the setup menu failed and was reported: key 9 leaves
  int menuChoice = 0;
  std::string menuKey;

  std::string currentFileName;
  std::string requestedLanguageFile;
  std::string comOpenString;
  std::string dataPath;
  std::string dataDriveLetter;
  bool printerSetupListMode = false;  // the file list shows the printer setup files

  bool liveMode = false;
  bool rawDumpMode = false;
  int programSetupCheck = kProgramSetupItems;
  int setupCheckRead = 0;

  bool mainHandlerInstalled = false;  // false during start-up
  bool handlingError = false;         // a rule of the error handler is running
};

}  // namespace qm

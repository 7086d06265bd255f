#pragma once
// The one program context: every record and working value of a qmlink run,
// passed explicitly to the routines so a test can build a fresh program.
#include <string>
#include <string_view>

#include "records/setup_records.h"
#include "records/analysis_state.h"
#include "records/dataset.h"
#include "records/message_table.h"
#include "records/report_state.h"
#include "platform/platform.h"
#include "platform/program_clock.h"
#include "platform/screen_buffer.h"

namespace qm {

// The version the title band shows.
inline constexpr std::string_view kProgramVersion = "3.62";

struct Program;
class RunTimeError;
enum class Step;
enum class Resume;

// The handler of run-time errors (control.h names the step and the answer,
// and what the step opens, which a rule may change for the next try).
using ErrorHandlerFunction = Resume (*)(Program&, const RunTimeError&, Step, std::string& opened);

// Console routines' own state.
struct ConsoleState {
  int promptExtraLines = 0;  // rows above the given one that ClearPromptLines blanks too
  int cursorScanLine = 6;
  bool beepSilenced = false;  // a tone that cannot sound has been reported: Beep is silent
};

// What a typed field accepts.
enum class FieldKind {
  Text,     // any text
  Number,   // a number ("0" and the other spellings of zero included)
  Integer,  // a whole number
};

// The menu on screen.
struct MenuState {
  int currentMenu = 0;     // the menu an action and the error handler come back to
  bool keepScreen = false;  // the next entry of the same menu keeps the notice on screen
  std::string notice;       // where a file went, shown once on the message row by the next menu's entry
};

// The error handler and whether one of its rules is running.
struct HandlerState {
  // Installed by the start-up once its own failures are past (none before);
  // WithRecovery hands run-time errors to it.
  ErrorHandlerFunction errorHandler = nullptr;
  bool handlingError = false;  // a rule of the error handler is running
};

// The instrument link's state between exchanges.
struct LinkState {
  // Lives across menus: the service keys' raw dump is owed to the next
  // configuration block that arrives or is loaded (a read that times out
  // leaves it owed); showing it clears it.
  bool rawDumpOwed = false;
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
  ReportState report;
  RangeSelection range;
  AnalysisResults analysis;

  MenuState menu;
  bool setupChanged = false;
  bool exitWriteFailed = false;  // leaving the program could not write the setup file
  bool setupWriteFailed = false;  // a write of the setup menu failed and was reported: key 9 leaves

  // The serial port's open text, built from the setup at the start and when
  // the port or the speed changes. An open text the port refuses at a read's
  // wake-up is replaced by the error handler with its fallback form, which
  // stays until the next rebuild.
  std::string comOpenString;
  std::string dataPath;

  LinkState link;

  HandlerState handler;
};

}  // namespace qm

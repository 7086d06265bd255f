#pragma once
// How control moves in the program other than by returning: a transfer to a
// menu, which starts afresh; the end of the program; and a run-time error,
// handed with the step in which it arose to the one error handler, which says
// how the step goes on. The shell installs the handler in the program
// (Program::errorHandler). Every folder of the program stands on this and on
// program.h; nothing here reaches up into them.
#include <string>
#include <type_traits>
#include <utility>

#include "platform/runtime_error.h"
#include "program.h"

namespace qm {

enum Menu { kMainMenu = 1, kDataOutputMenu = 2, kOutputMenu = 3, kSetupMenu = 4 };

struct MenuTransfer {
  int menu = kMainMenu;
  // The data output menu entered by the error handler skips its no-data check.
  bool afterDataCheck = false;
};

// The program ends; `status` is the exit status of the run: 0 when the
// operator ended it, 1 when a failure at the start-up did.
struct ProgramEnd {
  int status = 0;
};
inline constexpr int kStartUpFailedStatus = 1;

// The operator answered "yes" to the exit question that Ctrl-C asked at a
// wait for a key: the menus end the program as the main menu's exit does.
struct ExitConfirmed {};

// Program steps that the error handler treats specially.
enum class Step {
  None,
  OpeningPrinterSetup,
  SettingDate,
  SettingTime,
  WakeUp,
  SaveCheck,
  DataFileChoice,
  OpeningLanguageFile,
};

// How the step that failed goes on after the handler's rule. A rule that
// abandons the action does not return: it transfers to a menu.
enum class Resume {
  TryAgain,  // the step is run again
  GoOn,      // the program goes on past the failed step (a save creates the file)
};

// Closes every open file and device: the disk file or serial port on channel
// 1 and the printer on channel 2.
void CloseAllChannels(Program& p);
// Closes the report output channel (not its port): what its printer end
// still holds goes to the port first, if the port is still open. Here below
// every layer, since each closes all channels; the printing layer's
// OutputChannel::close does the same for a program without the floor.
void CloseOutputChannel(ChannelState& channel);

// Runs f, handing its run-time errors to the handler as errors of `step` at
// `location` (unless the error names its own place). f runs again while the
// handler asks for another try; going on past it gives f's empty result.
// Before the handler is installed, and while one of its rules runs, errors
// pass on to the caller.
//
// `opened` is what f opens (a file's name, the serial port's open text): a
// rule that has the step tried again may change it first, and the change
// stays with the caller.
template <class F>
auto WithRecovery(Program& p, Step step, int location, std::string& opened, F&& f) -> decltype(f()) {
  for (;;) {
    try {
      return f();
    } catch (RunTimeError& e) {
      if (!p.handler.errorHandler || p.handler.handlingError) throw;
      if (e.location == 0) e.location = location;
      if (p.handler.errorHandler(p, e, step, opened) == Resume::GoOn) {
        if constexpr (std::is_void_v<decltype(f())>)
          return;
        else
          return {};
      }
    }
  }
}

// The same for a step that opens nothing a rule would change.
template <class F>
auto WithRecovery(Program& p, Step step, int location, F&& f) -> decltype(f()) {
  std::string nothing;
  return WithRecovery(p, step, location, nothing, std::forward<F>(f));
}

// Runs f, whose run-time errors concern the file `fileName` (the program's
// name for it) unless they name a file of their own already: the handler's
// rules name that file and its drive.
template <class F>
auto ConcerningFile(const std::string& fileName, F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (RunTimeError& e) {
    if (e.fileName.empty()) e.fileName = fileName;
    throw;
  }
}

}  // namespace qm

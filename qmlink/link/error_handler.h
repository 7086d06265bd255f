#pragma once
// The one handler of run-time errors after start-up. It looks at the error's
// number and the step in which it arose, shows the message, and resumes:
// it returns when the failing operation is to be tried again, and otherwise
// ends by entering the current menu afresh (a MenuTransfer), abandoning the
// interrupted action.
#include "platform/runtime_error.h"
#include "program.h"

namespace qm {

void ErrorHandler(Program& p, const RunTimeError& error);

// Runs f, handing its run-time errors to the handler as errors of `step`;
// f is run again each time the handler asks for another try.
template <class F>
auto WithRecovery(Program& p, Step step, int location, F&& f) -> decltype(f()) {
  for (;;) {
    try {
      return f();
    } catch (RunTimeError& e) {
      if (!p.mainHandlerInstalled || p.handlingError) throw;
      if (e.location == 0) e.location = location;
      e.step = step;
      ErrorHandler(p, e);
    }
  }
}

// The handling of an error that arose while a rule of the handler was running:
// the general report, and the main menu.
[[noreturn]] void NestedErrorHandler(Program& p, const RunTimeError& error);

}  // namespace qm

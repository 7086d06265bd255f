#pragma once
// The one handler of run-time errors after start-up, which the start-up
// installs in the program for WithRecovery (control.h) and the menu loop.
#include "control.h"
#include "platform/runtime_error.h"
#include "program.h"

namespace qm {

// Shows the rule's message for the error's number and step, and says how to
// resume (or transfers to the current menu afresh, abandoning the
// interrupted action). The file the error concerns is its fileName; a rule
// that has the step tried again may first change what the step opens,
// `opened` (the language file in use for a missing one, another printer
// setup, the serial open text's fallback form).
Resume ErrorHandler(Program& p, const RunTimeError& error, Step step, std::string& opened);
// An error that arose while a rule of the handler was running: the general
// report, and the main menu.
[[noreturn]] void NestedErrorHandler(Program& p, const RunTimeError& error);

}  // namespace qm

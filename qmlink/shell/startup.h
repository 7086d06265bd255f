#pragma once
// From the moment qmlink starts until the operator is at the main menu.
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "program.h"

namespace qm {

// The start-up up to the main error handler: setup file, display, title band
// and language file; throws ProgramEnd after a start-up failure.
void StartUp(Program& p);
// The rest of the start-up, under the main error handler: the date, time and
// identification text 1 questions; then the main menu is entered.
[[noreturn]] void StartUpQuestions(Program& p);
void InitDefaults(Program& p);
// The fixed English lines of a failed start-up (the message table may not be
// loaded yet), a key, and the program end.
[[noreturn]] void StartUpFailure(Program& p, const RunTimeError& e);
[[noreturn]] void StartUpFailureLines(Program& p, const std::vector<std::string>& lines);
// What to do about a start-up file that failed with `error` in the working
// directory `directory` (its host name; empty when unknown): the file, where
// it is missing or damaged, and the cure, wrapped at blanks into lines that
// fit the screen's 80 columns.
std::vector<std::string> StartUpFileAdvice(const std::string& fileName, ErrorNumber error,
                                           const std::string& directory);
// Closes everything, clears the screen, puts the cursor home and ends the run.
[[noreturn]] void EndProgram(Program& p, int status = 0);

}  // namespace qm

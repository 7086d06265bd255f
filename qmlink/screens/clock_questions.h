#pragma once
// The start-up questions: the date and the time (kept with Enter or typed
// anew, and set on the program's clock) and identification text 1.
#include <optional>
#include <string>

#include "platform/program_clock.h"
#include "program.h"

namespace qm {

void AskDate(Program& p);
void AskTime(Program& p);
void AskIdText1(Program& p);
// Shows the entry hint for the value called `label` and reads one typed line
// at (promptRow, column), where the value in use stands `standing` characters
// wide until the first typed character. Returns the typed item, empty for an
// empty line (which keeps the value in use).
std::string ValueEntryLine(Program& p, const std::string& label, int column, int standing);

// The typed forms the clock accepts: "m-d-y" or "m/d/y" (a year below 256 is
// 1900 plus it), and "h", "h:m" or "h:m:s". nullopt when the form is wrong.
struct TypedDate { int month, day, year; };
struct TypedTime { int hour, minute, second; };
std::optional<TypedDate> ParseTypedDate(const std::string& text);
std::optional<TypedTime> ParseTypedTime(const std::string& text);

}  // namespace qm

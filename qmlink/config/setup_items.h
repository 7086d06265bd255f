#pragma once
// A setup record seen as its list of file items, so that one writer and one
// reader serve both setup files.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "records/setup_records.h"

namespace qm {

// A text item, a 16-bit whole number (flags included) or a single-precision number.
using SetupField = std::variant<std::string*, int*, float*>;

// The items in file order, without the count that ends the file.
std::vector<SetupField> ProgramSetupFields(ProgramSetup& s);
std::vector<SetupField> PrinterSetupFields(PrinterSetup& s);

// One item per line ended by CR LF, then `check`.
std::string FormatSetupItems(const std::vector<SetupField>& fields, int check);
// Reads every field and then the count into `checkRead`.
void ParseSetupItems(std::string_view content, const std::vector<SetupField>& fields, int& checkRead);

}  // namespace qm

#pragma once
// The choice of the operator's language: the nine languages under their own
// names, chosen by their initial letters or by the pointer and Enter. The
// chosen language file is loaded at once and kept in the setup.
#include "program.h"

namespace qm {

// Shows the list and loads the chosen language's file; the setup is then
// marked as changed. A file that is missing keeps the language in use.
void SelectLanguage(Program& p);

}  // namespace qm

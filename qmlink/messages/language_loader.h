#pragma once
// Loading the message table from the language file named by
// requestedLanguageFile; on success that file becomes the language in use.
#include "program.h"

namespace qm {

void LoadLanguageFile(Program& p);

}  // namespace qm

#pragma once
// Loading the message table from a language file; on success that file
// becomes the language in use.
#include <string>

#include "program.h"

namespace qm {

void LoadLanguageFile(Program& p, const std::string& name);

}  // namespace qm

#pragma once
// Giving a complete temporary file its final name without ever replacing a
// file that has that name: a hard link, or where the file system has none, a
// rename that refuses an existing name. The program's data files, its PDF
// runs and the command-line tools' new files all appear this way.
#include <string>

namespace qm::host {

struct Placement {
  enum Kind { Done, NameTaken, NotSupported, Failed } kind;
  int error = 0;  // errno of NotSupported and Failed
};

// link(): after Done the file has both names, and the caller removes the temporary one.
Placement LinkNoReplace(const std::string& temporary, const std::string& target);
// renameat2(RENAME_NOREPLACE): after Done only the final name is left.
Placement RenameNoReplace(const std::string& temporary, const std::string& target);
// The link, and the rename where the file system has no links.
Placement PlaceNoReplace(const std::string& temporary, const std::string& target);

}  // namespace qm::host

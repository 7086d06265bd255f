#pragma once
// Giving a complete temporary file its final name without ever replacing a
// file that has that name: a hard link, or where the file system has none, a
// rename that refuses an existing name. The program's data files, its PDF
// runs and the command-line tools' new files all appear this way.
#include <string>

namespace qm::host {

struct Placement {
  enum Kind { Done, NameTaken, NotSupported, Failed } kind;
  int error = 0;  // errno of NameTaken, NotSupported and Failed
};

// One way of placing: link(), after which the file has both names, or
// renameat2(RENAME_NOREPLACE), after which only the final name is left.
using PlacementStep = Placement (*)(const std::string& temporary, const std::string& target);
Placement LinkNoReplace(const std::string& temporary, const std::string& target);
Placement RenameNoReplace(const std::string& temporary, const std::string& target);
// The link as a file system without hard links answers it (EPERM), so that
// the rename after it can be chosen, and tested where links work.
Placement NoHardLinks(const std::string& temporary, const std::string& target);

// Gives `temporary` the name `target` in the same directory: the `link`
// step, and the rename where that is not supported. After Done only the
// final name is left and the directory is flushed, so that the new name
// lasts. Otherwise the temporary file is as it was, for the caller to remove
// or to place under another name.
Placement PlaceNoReplace(const std::string& temporary, const std::string& target,
                         PlacementStep link = LinkNoReplace);

// Makes a change of the directory's entries last; a directory that cannot be
// flushed is no failure.
void FlushDirectory(const std::string& dir);

}  // namespace qm::host

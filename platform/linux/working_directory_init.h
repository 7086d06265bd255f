#pragma once
// Making a working directory for qmlink from the installed files: each file
// that is not there yet is copied, none is ever replaced, and DATA/ is made.
#include <functional>
#include <string>

namespace qm::host {

// Copies every regular file of `source` into `target` that `target` lacks
// (a name in any case counts as there), each written whole under a
// temporary name and linked into place, and makes DATA/ when there is no
// such directory. `target` itself is made when missing (not its parents).
// Tells `report` one line per file: "copied SETUP.PGM", "kept QMLINK.CFG
// (already there)". A failure is a HostFileError naming the file and the reason.
void FillWorkingDirectory(const std::string& source, const std::string& target,
                          const std::function<void(const std::string&)>& report);

// qmlink --init [target]: from the installed share directory, the lines on
// standard output, a failure (or no installation found: where it looked) on
// standard error. The exit status: 0, or 1 on a failure.
int InitWorkingDirectory(const std::string& target);

}  // namespace qm::host

#pragma once
// How a typed file name is taken apart: a drive or directory in it becomes
// the data directory for the rest of the run, an extension is dropped, and
// what is left is the data set's base name.
#include <string>
#include <string_view>

namespace qm {

struct SplitName {
  std::string dataPath;  // the data directory from now on
  std::string baseName;  // without directory and extension
};

// Walks the typed text from its end: every "." cuts the text there, the first
// "\" or ":" ends the walk and everything up to it is the new directory. With
// none, the directory stays `dataPath`. A directory of "\" or ":" alone
// stands for the setup's own, `savedDataPath`.
SplitName SplitFileName(std::string_view typed, std::string_view dataPath, std::string_view savedDataPath);

}  // namespace qm

#include "data/file_names.h"

namespace qm {

SplitName SplitFileName(std::string_view typed, std::string_view dataPath, std::string_view savedDataPath) {
  std::string_view text = typed;
  for (size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    if (c == '.') {
      // A typed extension is never used; with several dots the leftmost one
      // of the name part cuts.
      text = text.substr(0, i);
    } else if (c == '\\' || c == ':') {
      SplitName split{std::string(text.substr(0, i + 1)), std::string(text.substr(i + 1))};
      if (split.dataPath == "\\" || split.dataPath == ":") split.dataPath = savedDataPath;
      return split;
    }
  }
  return {std::string(dataPath), std::string(text)};
}

}  // namespace qm

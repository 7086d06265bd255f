// The program's folders stand in layers, and a folder includes only what is
// below it: the shell; the operator's screens; the link and the reports; the
// console primitives of ui; messages; data; config; the floor (program.h,
// control.h) and the records it gathers; platform. Read from the sources, so
// that an include that runs up fails here rather than in a later reshape.
// The bottom of it, records, config and data, is the core library, which a
// second program links alone: it stands on the standard library and on the
// platform's naming of files only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace qm {
namespace {

namespace fs = std::filesystem;

const fs::path kProgram = fs::path(QM_INSTALL_DIR) / ".." / "qmlink";

// The height of each layer; a folder may include folders of lower layers
// only. The link and the reports stand side by side and include neither the
// other.
const std::map<std::string, int> kLayer = {
    {"platform", 0}, {"records", 1}, {"floor", 2},  {"config", 3}, {"data", 4},    {"messages", 5},
    {"ui", 6},       {"link", 7},    {"reports", 7}, {"screens", 8}, {"shell", 9},
};

// The folder a source of the program is in; program.h and control.h are the floor.
std::string FolderOf(const fs::path& source) {
  const fs::path relative = fs::relative(source, kProgram);
  return std::distance(relative.begin(), relative.end()) == 1 ? "floor" : relative.begin()->string();
}

// The folder an include line names, if it names one of the program or the platform.
std::optional<std::string> IncludedFolder(const std::string& line) {
  static const std::regex include(R"re(^\s*#\s*include\s*"([a-z_]+)(/|\.h"))re");
  std::smatch m;
  if (!std::regex_search(line, m, include)) return std::nullopt;
  if (m[2] == "/") return m[1].str();
  if (m[1] == "program" || m[1] == "control") return "floor";
  return std::nullopt;
}

// The folders of the core library, and what they may name of the platform:
// the file system door, the DOS names, and the run-time error every reader
// raises.
const std::set<std::string> kCoreFolders = {"records", "config", "data"};
const std::set<std::string> kCorePlatformHeaders = {"files.h", "dos_names.h", "runtime_error.h"};

// The header an include line names in the platform folder ("files.h" for
// "platform/files.h"); empty for any other line.
std::string PlatformHeader(const std::string& line) {
  static const std::regex include(R"re(^\s*#\s*include\s*"platform/([^"]+)")re");
  std::smatch m;
  return std::regex_search(line, m, include) ? m[1].str() : std::string();
}

struct Include {
  std::string source, line, from, to;
};

std::vector<Include> IncludesBetweenFolders() {
  std::vector<Include> found;
  for (const auto& entry : fs::recursive_directory_iterator(kProgram)) {
    const auto ext = entry.path().extension();
    if (!entry.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    const std::string from = FolderOf(entry.path());
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      const auto to = IncludedFolder(line);
      if (to && *to != from) found.push_back({entry.path().filename().string(), line, from, *to});
    }
  }
  return found;
}

TEST(Layers, EveryFolderHasItsLayer) {
  for (const auto& entry : fs::directory_iterator(kProgram)) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(kLayer.count(entry.path().filename().string())) << entry.path();
  }
}

TEST(Layers, IncludesPointDown) {
  const auto includes = IncludesBetweenFolders();
  ASSERT_FALSE(includes.empty());  // the sources were found
  for (const Include& i : includes) {
    ASSERT_TRUE(kLayer.count(i.to)) << i.source << ": " << i.line;
    EXPECT_LT(kLayer.at(i.to), kLayer.at(i.from)) << i.from << "/" << i.source << " reaches up: " << i.line;
  }
}

TEST(Layers, TheCoreNamesNothingOfTheFloorAndOnlyFilesOfThePlatform) {
  for (const Include& i : IncludesBetweenFolders()) {
    if (!kCoreFolders.count(i.from)) continue;
    EXPECT_NE(i.to, "floor") << i.from << "/" << i.source << " needs the program context: " << i.line;
    if (i.to == "platform") {
      EXPECT_TRUE(kCorePlatformHeaders.count(PlatformHeader(i.line)))
          << i.from << "/" << i.source << " names more of the platform than files: " << i.line;
    }
  }
}

}  // namespace
}  // namespace qm

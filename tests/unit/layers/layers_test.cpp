// The program's folders stand in layers, and a folder includes only what is
// below it: the shell; the operator's screens; the link and the reports; the
// console primitives of ui; messages; the exchange with the instrument and,
// beside it, the printing of the reports; data; config; the floor
// (program.h, control.h) and the records it gathers; platform. Read from the
// sources, so that an include that runs up fails here rather than in a later
// reshape.
// The bottom of it, records, config and data, is the core library, which a
// second program links alone: it stands on the standard library and on the
// platform's naming of files only. The exchange and the printing stand on the
// core without the floor, so that a second program links them too.
// platform/ includes nothing of the program, and qmdata reaches nothing that
// only the screen needs, through no header.
//
// Every include is found as the compiler finds it (beside the including file,
// then in the include directories, with "../" and any blanks), so that no
// spelling of an include gets past the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace qm {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::weakly_canonical(fs::path(QM_INSTALL_DIR) / "..");
const fs::path kProgram = kSource / "qmlink";
// The include directories the libraries give: the program's folder and the
// top of the checkout (for "platform/..." and "qmdata/...").
const std::vector<fs::path> kIncludeRoots = {kProgram, kSource};
// The folders whose sources are read.
const std::vector<fs::path> kReadFolders = {kProgram, kSource / "platform", kSource / "qmdata"};

// The height of each layer; a folder may include folders of lower layers
// only. The link and the reports stand side by side and include neither the
// other; so do the exchange and the printing.
const std::map<std::string, int> kLayer = {
    {"platform", 0}, {"records", 1},  {"floor", 2},   {"config", 3},  {"data", 4},
    {"exchange", 5}, {"printing", 5}, {"messages", 6}, {"ui", 7},     {"link", 8},
    {"reports", 8},  {"screens", 9},  {"shell", 10},
};

// The folders of the core library, and what they may name of the platform:
// the file system door, the DOS names, and the run-time error every reader
// raises.
const std::set<std::string> kCoreFolders = {"records", "config", "data"};
const std::set<std::string> kCorePlatformHeaders = {"files.h", "dos_names.h", "runtime_error.h"};

// The layers above the core that a second program links with it: they
// stand on the core and the platform, without the floor.
const std::set<std::string> kScreenlessAboveCore = {"exchange", "printing"};

// What only the screen needs, which qmdata reaches through no header. The
// exchange and the printing are not of it: qmdata may reach them.
const std::set<std::string> kScreenOnly = {"ui", "screens", "shell", "link", "reports", "messages", "floor"};

bool IsSource(const fs::path& file) { return file.extension() == ".h" || file.extension() == ".cpp"; }

// Where a file of the checkout stands: a folder of the program ("floor" for
// program.h and control.h beside them), "platform" or "qmdata"; none for
// anything else (the standard library, the tests, other tools).
std::optional<std::string> PlaceOf(const fs::path& file) {
  const fs::path relative = file.lexically_relative(kSource);
  if (relative.empty() || *relative.begin() == "..") return std::nullopt;
  std::vector<std::string> parts;
  for (const auto& part : relative) parts.push_back(part.string());
  if (parts[0] == "platform" || parts[0] == "qmdata") return parts[0];
  if (parts[0] != "qmlink" || parts.size() < 2) return std::nullopt;
  return parts.size() == 2 ? "floor" : parts[1];
}

std::string Shown(const fs::path& file) { return file.lexically_relative(kSource).string(); }

// Every header of the read folders, by its file name: the last resort for a
// name given without its folder (an include directory that names a folder).
const std::multimap<std::string, fs::path>& HeadersByName() {
  static const std::multimap<std::string, fs::path> headers = [] {
    std::multimap<std::string, fs::path> found;
    for (const fs::path& folder : kReadFolders)
      for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".h")
          found.emplace(entry.path().filename().string(), fs::weakly_canonical(entry.path()));
    return found;
  }();
  return headers;
}

// The files of the checkout an include line of `includer` can bring in: the
// one the compiler finds, or every header of that name when only the name
// finds it. Empty for a line that is no include or names no file here.
// nullopt for an include the test cannot read (a macro's name).
std::optional<std::vector<fs::path>> IncludedFiles(const fs::path& includer, const std::string& line) {
  static const std::regex directive(R"re(^\s*#\s*include\b\s*(.*)$)re");
  static const std::regex named(R"re(^([<"])([^>"]+)[>"])re");
  std::smatch d, n;
  if (!std::regex_search(line, d, directive)) return std::vector<fs::path>{};
  const std::string rest = d[1].str();
  if (!std::regex_search(rest, n, named)) return std::nullopt;
  const fs::path name = n[2].str();
  std::vector<fs::path> places;
  if (n[1] == "\"") places.push_back(includer.parent_path());
  places.insert(places.end(), kIncludeRoots.begin(), kIncludeRoots.end());
  for (const fs::path& place : places) {
    const fs::path candidate = (place / name).lexically_normal();
    if (fs::is_regular_file(candidate)) return std::vector<fs::path>{fs::weakly_canonical(candidate)};
  }
  // A header of the system is no header of ours that only its name finds.
  for (const char* system : {"/usr/include", "/usr/local/include"})
    if (fs::exists(fs::path(system) / name)) return std::vector<fs::path>{};
  std::vector<fs::path> byName;
  const auto [first, last] = HeadersByName().equal_range(name.filename().string());
  for (auto it = first; it != last; ++it)
    if (name.parent_path().empty() || it->second.parent_path().filename() == name.parent_path().filename())
      byName.push_back(it->second);
  return byName;
}

struct Include {
  fs::path source;  // the including file
  int lineNumber;
  std::string line;
  fs::path target;  // the included file
  std::string from, to;
  std::string where() const { return Shown(source) + ":" + std::to_string(lineNumber); }
};

// The lines of a file with the number of each one's first line, a line
// continued with a backslash joined to the next.
std::vector<std::pair<int, std::string>> LogicalLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::pair<int, std::string>> lines;
  bool continued = false;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    if (continued) {
      lines.back().second += line;
    } else {
      lines.emplace_back(number, line);
    }
    std::string& text = lines.back().second;
    continued = !text.empty() && text.back() == '\\';
    if (continued) text.pop_back();
  }
  return lines;
}

struct Reading {
  std::vector<Include> includes;     // every include of a file of the checkout
  std::vector<std::string> unread;   // includes the test cannot follow
};

const Reading& Sources() {
  static const Reading reading = [] {
    Reading r;
    for (const fs::path& folder : kReadFolders) {
      for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
        const fs::path source = fs::weakly_canonical(entry.path());
        const auto from = PlaceOf(source);
        for (const auto& [number, line] : LogicalLines(source)) {
          const auto targets = IncludedFiles(source, line);
          if (!targets) {
            r.unread.push_back(Shown(source) + ":" + std::to_string(number) + ": " + line);
            continue;
          }
          for (const fs::path& target : *targets)
            if (const auto to = PlaceOf(target)) r.includes.push_back({source, number, line, target, *from, *to});
        }
      }
    }
    return r;
  }();
  return reading;
}

// The includes between two places, one a folder of the program.
std::vector<Include> IncludesBetweenFolders() {
  std::vector<Include> found;
  for (const Include& i : Sources().includes)
    if (i.from != i.to && i.from != "platform" && i.from != "qmdata") found.push_back(i);
  return found;
}

TEST(Layers, EveryFolderHasItsLayer) {
  for (const auto& entry : fs::directory_iterator(kProgram)) {
    if (!entry.is_directory()) continue;
    EXPECT_TRUE(kLayer.count(entry.path().filename().string())) << entry.path();
  }
}

// Each way of writing an include is read as the compiler reads it, so that
// none is a way round the layers.
TEST(Layers, EverySpellingOfAnIncludeIsRead) {
  fs::path header;  // a header of the shell's, whatever its name
  for (const auto& entry : fs::directory_iterator(kProgram / "shell"))
    if (entry.path().extension() == ".h") header = entry.path().filename();
  ASSERT_FALSE(header.empty());
  const fs::path includer = kProgram / "ui" / "any.cpp";
  const std::string h = header.string();
  const struct {
    std::string line;
    std::optional<std::string> place;  // where the included file stands; none: nothing of the checkout
  } cases[] = {
      {"#include \"shell/" + h + "\"", "shell"},
      {"#include <shell/" + h + ">", "shell"},
      {"#include \"../shell/" + h + "\"", "shell"},
      {"#include \"./../shell/" + h + "\"", "shell"},
      {"#include \"qmlink/shell/" + h + "\"", "shell"},
      {"#  include   \"shell/" + h + "\"", "shell"},
      {"  #\tinclude\t<shell/" + h + ">  // why", "shell"},
      {"#include\"shell/" + h + "\"", "shell"},
      {"#include \"" + h + "\"", "shell"},
      {"#include \"program.h\"", "floor"},
      {"#include <control.h>", "floor"},
      {"#include \"../program.h\"", "floor"},
      {"#include \"../../platform/files.h\"", "platform"},
      {"#include <vector>", std::nullopt},
      {"// #include \"shell/" + h + "\"", std::nullopt},
  };
  for (const auto& c : cases) {
    const auto files = IncludedFiles(includer, c.line);
    ASSERT_TRUE(files) << c.line;
    std::optional<std::string> place;
    for (const fs::path& f : *files) place = PlaceOf(f);
    EXPECT_EQ(place, c.place) << c.line;
  }
  EXPECT_FALSE(IncludedFiles(includer, "#include QM_HEADER")) << "a macro's name is not followed";
}

TEST(Layers, EveryIncludeCanBeFollowed) {
  for (const std::string& line : Sources().unread) ADD_FAILURE() << line << ": an include the layers cannot follow";
}

TEST(Layers, IncludesPointDown) {
  const auto includes = IncludesBetweenFolders();
  ASSERT_FALSE(includes.empty());  // the sources were found
  for (const Include& i : includes) {
    if (!kLayer.count(i.from)) continue;  // EveryFolderHasItsLayer says so
    if (!kLayer.count(i.to)) {
      ADD_FAILURE() << i.where() << ": " << i.from << " includes " << Shown(i.target) << ", no layer of the program: "
                    << i.line;
      continue;
    }
    EXPECT_LT(kLayer.at(i.to), kLayer.at(i.from))
        << i.where() << " reaches up from " << i.from << " to " << i.to << ": " << i.line;
  }
}

TEST(Layers, TheCoreNamesNothingOfTheFloorAndOnlyFilesOfThePlatform) {
  for (const Include& i : IncludesBetweenFolders()) {
    if (!kCoreFolders.count(i.from)) continue;
    EXPECT_NE(i.to, "floor") << i.where() << " needs the program context: " << i.line;
    if (i.to == "platform") {
      const std::string header = i.target.lexically_relative(kSource / "platform").string();
      EXPECT_TRUE(kCorePlatformHeaders.count(header))
          << i.where() << " names more of the platform than files: " << i.line;
    }
  }
}

TEST(Layers, TheExchangeAndThePrintingNameNothingOfTheFloor) {
  for (const Include& i : IncludesBetweenFolders()) {
    if (!kScreenlessAboveCore.count(i.from)) continue;
    EXPECT_NE(i.to, "floor") << i.where() << " needs the program context: " << i.line;
  }
}

TEST(Layers, ThePlatformIncludesNothingOfTheProgram) {
  for (const Include& i : Sources().includes) {
    if (i.from != "platform") continue;
    EXPECT_EQ(i.to, "platform") << i.where() << " reaches up from the platform to " << Shown(i.target) << ": "
                                << i.line;
  }
}

// From each of qmdata's sources through every header of the checkout they
// bring in, however deep.
TEST(Layers, QmdataReachesNothingThatOnlyTheScreenNeeds) {
  std::map<fs::path, std::vector<const Include*>> includesOf;
  for (const Include& i : Sources().includes) includesOf[i.source].push_back(&i);
  std::size_t sources = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "qmdata")) {
    if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
    ++sources;
    // Breadth first, each file with the include that first reached it.
    const fs::path start = fs::weakly_canonical(entry.path());
    std::map<fs::path, const Include*> reachedBy = {{start, nullptr}};
    std::vector<fs::path> next = {start};
    while (!next.empty()) {
      const fs::path file = next.back();
      next.pop_back();
      for (const Include* i : includesOf[file]) {
        if (!reachedBy.emplace(i->target, i).second) continue;
        if (!kScreenOnly.count(i->to)) {
          next.push_back(i->target);
          continue;
        }
        std::string chain;
        for (const Include* step = i; step != nullptr; step = reachedBy.at(step->source))
          chain = "\n  " + step->where() + ": " + step->line + chain;
        ADD_FAILURE() << Shown(start) << " reaches " << Shown(i->target) << " (" << i->to
                      << "), which only the screen needs:" << chain;
      }
    }
  }
  EXPECT_GT(sources, 0u);
}

}  // namespace
}  // namespace qm

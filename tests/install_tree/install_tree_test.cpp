// The installed programs as a user gets them: an install moved away from
// where it was made, holding every file, pointing at nothing of the source or
// build tree, and making a working directory in which qmlink starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "harness/item_file.h"
#include "harness/terminal_session.h"
#include "harness/work_dir.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

const fs::path kPrefix = QM_INSTALLED_PREFIX;
const fs::path kShare = kPrefix / "share/qmlink";
const std::string kQmlink = (kPrefix / "bin/qmlink").string();

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Split(const std::string& list, char at) {
  std::vector<std::string> parts;
  std::stringstream in(list);
  for (std::string part; std::getline(in, part, at);)
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// How a short run of the installed qmlink ended, with what it wrote; none
// when it was still running after `patience` (it started the full screen).
struct Run {
  ExitStatus status;
  std::string screen;
};
std::optional<Run> RunToEnd(const fs::path& dir, std::vector<std::string> args, Timeout patience = 5s) {
  SessionOptions options(dir);
  options.args = std::move(args);
  TerminalSession session(kQmlink, options);
  if (!session.waitForExit(patience)) return std::nullopt;
  Run run{*session.exitStatus(), ""};
  for (const auto& row : session.rows()) run.screen += row + "\n";
  return run;
}

// A working directory with nothing in it, as a new user starts.
struct EmptyDir : WorkDir {
  EmptyDir() : WorkDir(false) { fs::remove(path() / "DATA"); }
};

// A run of the installed qmlink with its output streams kept apart: its exit
// status, standard output and standard error.
struct Streams {
  int status;
  std::string out, err;
};
Streams RunWithStreams(const std::string& args) {
  WorkDir scratch(false);
  const fs::path out = scratch / "out", err = scratch / "err";
  const std::string command = "cd '" + scratch.path().string() + "' && '" + kQmlink + "' " + args + " >'" +
                              out.string() + "' 2>'" + err.string() + "' </dev/null";
  const int raw = std::system(command.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(out), Slurp(err)};
}

TEST(InstallTree, TheCommandLineAnswersWithoutTheScreen) {
  struct Case {
    const char* args;
    int status;
    const char* out;  // a text the output holds; nullptr: it is empty
    const char* err;
  };
  const Case cases[] = {
      {"--help", 0, "qmlink --init [DIR]", nullptr},
      {"--version", 0, "qmlink " QM_VERSION "\n", nullptr},
      {"nonsense", 2, nullptr, "unexpected argument \"nonsense\""},
      {"--help --version", 2, nullptr, "usage: qmlink"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Streams run = RunWithStreams(c.args);
    EXPECT_EQ(run.status, c.status);
    if (c.out) EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out; else EXPECT_EQ(run.out, "");
    if (c.err) EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err; else EXPECT_EQ(run.err, "");
  }
}

TEST(InstallTree, HoldsTheProgramsAndTheirFiles) {
  std::vector<std::string> expected = {
      "bin/qmlink", "bin/qmdata", "bin/qm7sim", "bin/rn55list",
      "share/qmlink/SETUP.PGM", "share/qmlink/SETUP.PRN", "share/qmlink/PLAIN.PRN", "share/qmlink/QMLINK.CFG",
      "share/rn55list/RN55.DAT", "share/doc/qmlink/README.md", "share/doc/qmlink/copyright",
      "share/doc/qmlink/changelog.gz"};
  for (const auto& name : WorkDir::installFiles())
    if (name.starts_with("QM7")) expected.push_back("share/qmlink/" + name);
  for (const auto& page : Split(QM_MANUAL_PAGES, ',')) expected.push_back("share/man/man1/" + page);
  for (const auto& file : expected) {
    SCOPED_TRACE(file);
    EXPECT_TRUE(fs::is_regular_file(kPrefix / file));
  }
  for (const auto& program : {"qmlink", "qmdata", "qm7sim", "rn55list"})
    EXPECT_NE(fs::status(kPrefix / "bin" / program).permissions() & fs::perms::owner_exec, fs::perms::none)
        << program;
  // The shipped files as they are in the source, byte for byte (CR LF, code page 437).
  for (const auto& entry : fs::directory_iterator(kShare)) {
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(Slurp(entry.path()), Slurp(fs::path(QM_SOURCE_DIR) / "install" / entry.path().filename()));
  }
}

TEST(InstallTree, PointsNowhereIntoTheSourceOrBuildTree) {
  // The RPATH of a program included: it is a string in the file like any other.
  const std::vector<std::string> places = {QM_SOURCE_DIR, QM_BUILD_DIR, (kPrefix.parent_path() / "a").string()};
#ifdef QM_SANITIZED
  // The sanitizers' own records name the source files their reports point at,
  // the headers as the compiler found them: through the layers' include views
  // in the build tree. Any other place in the build tree is still a fault.
  const std::vector<std::string> programPlaces = {QM_BUILD_DIR, places.back()};
  const std::string headerViews = std::string(QM_BUILD_DIR) + "/layers/";
#else
  const std::vector<std::string>& programPlaces = places;
  const std::string headerViews;
#endif
  // Where `place` stands in `content` other than as the start of a header view's path.
  const auto pointsInto = [&](const std::string& content, const std::string& place) {
    for (std::size_t at = content.find(place); at != std::string::npos; at = content.find(place, at + 1))
      if (headerViews.empty() || content.compare(at, headerViews.size(), headerViews) != 0) return true;
    return false;
  };
  for (const auto& entry : fs::recursive_directory_iterator(kPrefix)) {
    if (entry.is_symlink()) {
      ADD_FAILURE() << entry.path() << " is a link to " << fs::read_symlink(entry.path());
      continue;
    }
    if (!entry.is_regular_file()) continue;
    const std::string content = Slurp(entry.path());
    const bool program = entry.path().parent_path().filename() == "bin";
    if (program) {
      for (const auto& place : programPlaces)
        EXPECT_FALSE(pointsInto(content, place)) << entry.path() << " holds " << place;
    } else {
      for (const auto& place : places)
        EXPECT_EQ(content.find(place), std::string::npos) << entry.path() << " holds " << place;
    }
  }
}

TEST(InstallTree, InitMakesAWorkingDirectoryInWhichQmlinkReachesTheMainMenu) {
  EmptyDir work;
  auto init = RunToEnd(work.path(), {"--init"});
  ASSERT_TRUE(init) << "qmlink --init did not end";
  ASSERT_EQ(init->status.code, 0) << init->screen;
  EXPECT_TRUE(fs::is_directory(work / "DATA"));
  for (const auto& entry : fs::directory_iterator(kShare)) {
    SCOPED_TRACE(entry.path().filename().string());
    EXPECT_EQ(work.read(entry.path().filename().string()), Slurp(entry.path()));
  }

  const LanguageFile texts(work / "QM7ENG.TXT");
  TerminalSession session(kQmlink, SessionOptions(work.path()));
  constexpr int kPromptRow = 10, kTitleRow = 6;
  for (int question : {17, 18, 21}) {
    ASSERT_TRUE(session.waitUntil("question " + std::to_string(question),
                                  [&] { return session.row(kPromptRow).starts_with(texts(question)); }));
    ASSERT_TRUE(session.settle());
    session.press(Key::Enter);
  }
  EXPECT_TRUE(session.waitUntil("the main menu's title",
                                [&] { return session.columnOf(kTitleRow, texts(23)) > 0; }));
}

TEST(InstallTree, InitAgainReplacesNothing) {
  EmptyDir work;
  auto first = RunToEnd(work.path(), {"--init"});
  ASSERT_TRUE(first && first->status.code == 0);
  work.write("SETUP.PGM", "changed by the user\r\n");
  work.remove("QM7ENG.TXT");

  auto second = RunToEnd(work.path(), {"--init"});
  ASSERT_TRUE(second) << "qmlink --init did not end";
  EXPECT_EQ(second->status.code, 0) << second->screen;
  EXPECT_EQ(work.read("SETUP.PGM"), "changed by the user\r\n");
  EXPECT_EQ(work.read("QM7ENG.TXT"), Slurp(kShare / "QM7ENG.TXT"));
}

}  // namespace
}  // namespace e2e

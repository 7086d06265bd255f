// The setup file on the host: what a hand-edited one may hold, and what the
// exit does with a file it may not or cannot replace.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "qmlink/qmlink_test.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

// The helpers stop short of the program's end: `leave` returns once the confirming letter is sent,
// so each test waits itself for the exit or for the report that the exit brings.
class SetupFileTest : public QmlinkTest {
 protected:
  // 8 and the confirming letter at the exit question.
  ::testing::AssertionResult leave() {
    const std::string question = msg(179);
    session->type("8");
    // The letter may only follow the question, so the text on row 25 is awaited first and then the
    // end of drawing.
    if (auto asked = session->waitUntil("the exit question", [&] { return textAt(25, 1, question) == question; });
        !asked)
      return asked;
    if (auto settled = session->settle(); !settled) return settled;
    session->type(msg(180));
    return ::testing::AssertionSuccess();
  }

  // The names in a directory of the work dir, sorted.
  std::vector<std::string> entries(const std::string& dir = "") const {
    std::vector<std::string> names;
    // Not recursive, and names with a leading dot are listed too, so a leftover ".QMLINK-…" file
    // would show up. The iterator's order is unspecified, hence the sort before comparing.
    for (const auto& entry : fs::directory_iterator(work / dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SetupFileTest, AQuoteInAnUnquotedTextIsWrittenSoTheNextStartReadsIt) {
  work.replaceLine("SETUP.PGM", 24, "Site \"1\"");
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(leave());
  ASSERT_TRUE(s.waitForExit());
  // Each double quote comes back as a single one, the rest of the text unchanged.
  EXPECT_EQ(work.item("SETUP.PGM", 24), "Site '1'");
  EXPECT_EQ(work.item("SETUP.PGM", 66), "66");

  // A second run on the file the first one wrote; `s` belongs to the first run and is not used
  // from here on.
  start();
  EXPECT_TRUE(startToMainMenu()) << "the written file is read at the next start";
}

TEST_F(SetupFileTest, AFileWithoutALineEndAfterItsCountStarts) {
  std::string setup = work.read("SETUP.PGM");
  // Makes sure that the two characters cut next are exactly CR and LF, leaving "66" as the last
  // bytes.
  ASSERT_EQ(setup.substr(setup.size() - 4), "66\r\n");
  setup.resize(setup.size() - 2);
  work.write("SETUP.PGM", setup);
  start();
  EXPECT_TRUE(startToMainMenu());
}

TEST_F(SetupFileTest, ALinkedSetupFileStaysALinkAndItsTargetIsRewritten) {
  work.replaceLine("SETUP.PGM", 2, "  80");  // the program writes it as "80"
  fs::create_directories(work / "store");
  fs::rename(work / "SETUP.PGM", work / "store/SETUP.PGM");
  fs::permissions(work / "store/SETUP.PGM", fs::perms::owner_read | fs::perms::owner_write);
  // The link's target is relative, so it resolves from the directory holding the link.
  fs::create_symlink("store/SETUP.PGM", work / "SETUP.PGM");
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(leave());
  ASSERT_TRUE(s.waitForExit());

  EXPECT_TRUE(fs::is_symlink(work / "SETUP.PGM"));
  EXPECT_EQ(work.read("store/SETUP.PGM").find("  80"), std::string::npos) << "the target was not rewritten";
  EXPECT_EQ(fs::status(work / "store/SETUP.PGM").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // A temporary file left beside the target would appear here.
  EXPECT_EQ(entries("store"), std::vector<std::string>{"SETUP.PGM"});
}

// `make` is a plain function pointer, so the lambdas in the table cannot capture anything.
struct UnwritableSetup {
  const char* name;
  bool beforeStart;              // made so before the program starts, else while it runs
  void (*make)(const WorkDir&);  // leaves `SETUP.PGM` as the test then expects it
};

const UnwritableSetup kUnwritableSetups[] = {
    {"ReadOnlyFile", true, [](const WorkDir& w) { fs::permissions(w / "SETUP.PGM", fs::perms::owner_read |
                                                                                     fs::perms::group_read |
                                                                                     fs::perms::others_read); }},
    {"DirectoryInItsPlace", false,
     [](const WorkDir& w) {
       // The name must be free before a directory can take it. This happens after the main menu is
       // up, since the start-up still needs a readable setup file.
       fs::remove(w / "SETUP.PGM");
       fs::create_directory(w / "SETUP.PGM");
     }},
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the struct's
// raw bytes.
void PrintTo(const UnwritableSetup& u, std::ostream* out) { *out << u.name; }

class UnwritableSetupTest : public SetupFileTest, public ::testing::WithParamInterface<UnwritableSetup> {};

TEST_P(UnwritableSetupTest, TheExitReportsItOnceAndThenLeavesWithoutChangingIt) {
  const UnwritableSetup& u = GetParam();
  if (u.beforeStart) u.make(work);
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  if (!u.beforeStart) u.make(work);
  // Taken after `make` in both cases, so the later comparisons show only what the exit did.
  const auto before = entries();
  // A directory has no content to read; the empty string is then never compared.
  const std::string setupBefore = fs::is_regular_file(work / "SETUP.PGM") ? work.read("SETUP.PGM") : "";
  const auto modeBefore = fs::status(work / "SETUP.PGM").permissions();

  ASSERT_TRUE(leave());
  const std::string protectedDrive = msg(53) + " C" + msg(54);
  ASSERT_TRUE(s.waitForTextOnRow(1, protectedDrive));
  ASSERT_TRUE(waitForMainMenu()) << "the main menu follows the report";
  EXPECT_TRUE(s.running());

  ASSERT_TRUE(leave());
  ASSERT_TRUE(s.waitForExit()) << "the second exit leaves";
  // The second exit counts as a normal end even though the setup was not saved.
  EXPECT_EQ(s.exitStatus()->describe(), "exit code 0");
  EXPECT_EQ(entries(), before) << "no file was added or replaced";
  EXPECT_EQ(fs::status(work / "SETUP.PGM").permissions(), modeBefore);
  if (fs::is_regular_file(work / "SETUP.PGM")) {
    EXPECT_EQ(work.read("SETUP.PGM"), setupBefore);
  } else {
    // Nothing was moved into the directory either.
    EXPECT_TRUE(fs::is_empty(work / "SETUP.PGM"));
  }
}

// The empty first argument leaves out the instance prefix; the generator makes each `name` part of
// a test name, so names must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, UnwritableSetupTest, ::testing::ValuesIn(kUnwritableSetups),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupFileTest, TheStartRemovesTemporaryFilesOfEndedRunsOnly) {
  // Yields the process number of a run that has surely ended. `_exit` keeps the child from running
  // the test program's exit handlers, and `waitpid` reaps it, because an unreaped child still
  // counts as an existing process.
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  const std::string leftover = ".QMLINK-" + std::to_string(ended) + "-0.TMP";
  const std::string living = ".QMLINK-" + std::to_string(getpid()) + "-0.TMP";  // this test runs
  work.write(leftover, "a setup cut short");
  work.write(living, "a setup being written");
  start();
  ASSERT_TRUE(startToMainMenu());
  EXPECT_FALSE(work.exists(leftover));
  EXPECT_TRUE(work.exists(living));
}

}  // namespace
}  // namespace e2e

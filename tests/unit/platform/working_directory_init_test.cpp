/*
 * Checks FillWorkingDirectory, which copies the installed files a working directory lacks, makes
 * DATA there and reports each step as a line of text. The fixture sets up a small share directory
 * before each test, and fill() runs the function and returns the reported lines in order. The
 * tests cover existing files, a missing parent directory and a directory that cannot be written.
 */
#include "platform/linux/working_directory_init.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "platform/linux/host_files.h"
#include "unit/platform/host_directory.h"

namespace qm::host {
namespace {

class WorkingDirectoryInit : public test::HostDirectory {
 protected:
  WorkingDirectoryInit() {
    put("share/SETUP.PGM", "installed setup");
    put("share/QMLINK.CFG", "installed map");
    put("share/QM7ENG.TXT", "installed texts");
  }
  // Takes the target relative to the test's root. A HostFileError passes through to the caller,
  // and the lines gathered until then are lost.
  std::vector<std::string> fill(const std::string& target) {
    std::vector<std::string> lines;
    FillWorkingDirectory((root / "share").string(), (root / target).string(),
                         [&](const std::string& line) { lines.push_back(line); });
    return lines;
  }
};

TEST_F(WorkingDirectoryInit, CopiesWhatIsMissingKeepsWhatIsThereAndMakesData) {
  put("work/setup.pgm", "the operator's setup");  // another case counts as there
  const std::vector<std::string> first = fill("work");
  // The files are reported in name order with DATA last, under their installed names even where
  // the file found is spelled setup.pgm.
  EXPECT_EQ(first, (std::vector<std::string>{"copied QM7ENG.TXT", "copied QMLINK.CFG",
                                             "kept SETUP.PGM (already there)", "made DATA/"}));
  EXPECT_EQ(content("work/QMLINK.CFG"), "installed map");
  EXPECT_EQ(content("work/setup.pgm"), "the operator's setup");
  EXPECT_FALSE(Exists((root / "work/SETUP.PGM").string()));
  EXPECT_TRUE(std::filesystem::is_directory(root / "work/DATA"));

  // A second run replaces nothing, not even a changed file, and leaves no temporary file.
  put("work/QMLINK.CFG", "COM1=/dev/ttyUSB0");
  const std::vector<std::string> second = fill("work");
  // DATA exists by now, so no line is given for it.
  EXPECT_EQ(second, (std::vector<std::string>{"kept QM7ENG.TXT (already there)", "kept QMLINK.CFG (already there)",
                                              "kept SETUP.PGM (already there)"}));
  EXPECT_EQ(content("work/QMLINK.CFG"), "COM1=/dev/ttyUSB0");
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root / "work")) ++entries;
  // QM7ENG.TXT, QMLINK.CFG, setup.pgm and DATA; a leftover temporary file would make five.
  EXPECT_EQ(entries, 4);
}

TEST_F(WorkingDirectoryInit, MakesTheDirectoryButNotItsParents) {
  // Three copied files and DATA make four lines.
  EXPECT_EQ(fill("new").size(), 4u);
  EXPECT_EQ(content("new/SETUP.PGM"), "installed setup");
  try {
    fill("missing/new");
    ADD_FAILURE() << "a directory without its parent is made";
  } catch (const HostFileError& e) {
    EXPECT_NE(std::string(e.what()).find("missing/new"), std::string::npos) << e.what();
  }
  // The failed call must not leave the parent behind either.
  EXPECT_FALSE(std::filesystem::exists(root / "missing"));
}

TEST_F(WorkingDirectoryInit, AFailedWriteNamesTheFileAndLeavesNoneOfIt) {
  put("locked/.keep", "");
  // Read and execute let the directory be listed and entered, but no file can be created in it.
  std::filesystem::permissions(root / "locked", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  // Root passes this check whatever the mode bits say, and the copy would then succeed.
  if (access((root / "locked").c_str(), W_OK) == 0) GTEST_SKIP() << "running as root: permissions do not hold";
  try {
    fill("locked");
    ADD_FAILURE() << "the copy into a read-only directory succeeded";
  } catch (const HostFileError& e) {
    // QM7ENG.TXT comes first in name order, so it is the copy that fails.
    EXPECT_NE(std::string(e.what()).find("QM7ENG.TXT"), std::string::npos) << e.what();
  }
  std::filesystem::permissions(root / "locked", std::filesystem::perms::owner_all);
  EXPECT_FALSE(std::filesystem::exists(root / "locked/QM7ENG.TXT"));
}

}  // namespace
}  // namespace qm::host

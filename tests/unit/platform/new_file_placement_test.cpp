// Temporary files of the program's writers and how a complete one gets its
// final name: the link, the rename where the file system has no links, and
// never a file replaced.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/linux/no_replace_placement.h"
#include "platform/linux/temporary_files.h"
#include "unit/platform/host_directory.h"

namespace qm::host {
namespace {

namespace fs = std::filesystem;

class NewFilePlacement : public test::HostDirectory {
 protected:
  std::vector<std::string> names() const {
    std::vector<std::string> all;
    for (const auto& entry : fs::directory_iterator(root)) all.push_back(entry.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
  }
  std::string path(const std::string& name) const { return (root / name).string(); }
};

// A link step that fails as a file system error does, not as a missing feature.
Placement BrokenLink(const std::string&, const std::string&) { return {Placement::Failed, EIO}; }

struct LinkCase {
  const char* name;
  PlacementStep link;
};
const LinkCase kLinkSteps[] = {{"link", LinkNoReplace}, {"rename, the file system without links", NoHardLinks}};

TEST_F(NewFilePlacement, AFreeNameGetsTheFileAndOnlyTheFinalNameIsLeft) {
  for (const LinkCase& c : kLinkSteps) {
    SCOPED_TRACE(c.name);
    put("tmp", "complete");
    const Placement placed = PlaceNoReplace(path("tmp"), path("FINAL"), c.link);
    EXPECT_EQ(placed.kind, Placement::Done);
    EXPECT_EQ(names(), std::vector<std::string>{"FINAL"});
    EXPECT_EQ(content("FINAL"), "complete");
    struct stat info {};
    ASSERT_EQ(stat(path("FINAL").c_str(), &info), 0);
    EXPECT_EQ(info.st_nlink, 1u);
    fs::remove(root / "FINAL");
  }
}

TEST_F(NewFilePlacement, ATakenNameIsNeverReplacedAndTheTemporaryFileStays) {
  for (const LinkCase& c : kLinkSteps) {
    SCOPED_TRACE(c.name);
    put("tmp", "new");
    put("FINAL", "someone else's");
    const Placement placed = PlaceNoReplace(path("tmp"), path("FINAL"), c.link);
    EXPECT_EQ(placed.kind, Placement::NameTaken);
    EXPECT_EQ(placed.error, EEXIST);
    EXPECT_EQ(content("FINAL"), "someone else's");
    EXPECT_EQ(content("tmp"), "new");  // for the caller to remove or to place under another name
    fs::remove(root / "tmp");
    fs::remove(root / "FINAL");
  }
}

// Only a link the file system lacks leads to the rename; a link that fails
// otherwise is the placement's failure, with nothing moved.
TEST_F(NewFilePlacement, AFailedLinkIsNotFollowedByTheRename) {
  put("tmp", "new");
  const Placement placed = PlaceNoReplace(path("tmp"), path("FINAL"), BrokenLink);
  EXPECT_EQ(placed.kind, Placement::Failed);
  EXPECT_EQ(placed.error, EIO);
  EXPECT_EQ(names(), std::vector<std::string>{"tmp"});
}

TEST_F(NewFilePlacement, TemporaryFilesAreNamedByTheirWriterAndNeverShared) {
  const TemporaryFile first = CreateTemporary(root.string());
  const TemporaryFile second = CreateTemporary(root.string() + "/");
  ASSERT_GE(first.fd, 0);
  ASSERT_GE(second.fd, 0);
  close(first.fd);
  close(second.fd);
  EXPECT_EQ(fs::path(first.path).filename(), TemporaryName(getpid(), 0));
  EXPECT_EQ(fs::path(second.path).filename(), TemporaryName(getpid(), 1));
  EXPECT_EQ(TemporaryWriter(fs::path(first.path).filename().string()), getpid());
  // As readable as every other file the program makes.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(static_cast<mode_t>(fs::status(first.path).permissions()), 0666 & ~mask);
  // A number freed is taken again.
  fs::remove(first.path);
  const TemporaryFile again = CreateTemporary(root.string());
  ASSERT_GE(again.fd, 0);
  close(again.fd);
  EXPECT_EQ(again.path, first.path);

  const TemporaryFile nowhere = CreateTemporary(path("missing"));
  EXPECT_EQ(nowhere.fd, -1);
  EXPECT_EQ(nowhere.error, ENOENT);
}

TEST(TemporaryWriter, OnlyTheProgramsOwnNamesHaveOne) {
  EXPECT_EQ(TemporaryWriter(".QMLINK-1234-0.TMP"), 1234);
  EXPECT_EQ(TemporaryWriter(".QMLINK-7-4294967295.TMP"), 7);
  for (const char* name : {".QMLINK-01234-0.TMP", ".QMLINK-1234-00.TMP", ".qmlink-1234-0.tmp", ".QMLINK-1234.TMP",
                           ".QMLINK--0.TMP", ".QMLINK-0-0.TMP", ".QMLINK-1234-0.TMP~", "x.QMLINK-1234-0.TMP",
                           ".QMLINK-1234-4294967296.TMP", ".QMLINK-99999999999-0.TMP", ".QMLINK-12a4-0.TMP",
                           ".qmlink-pdf-Ab3xYz.tmp", ".RUN1.csv.1234.0.tmp"})
    EXPECT_EQ(TemporaryWriter(name), std::nullopt) << name;
}

}  // namespace
}  // namespace qm::host

// The share directory of an installation, found beside the program's bin/.
#include "platform/linux/installed_files.h"

#include "unit/platform/host_directory.h"

namespace qm::test {
namespace {

using InstalledFilesTest = HostDirectory;

TEST_F(InstalledFilesTest, FindsShareBesideBinUnderAnyPrefix) {
  put("opt/qm/bin/qmlink", "");
  put("opt/qm/share/qmlink/SETUP.PGM", "");
  EXPECT_EQ(host::FindShareDir(root / "opt/qm/bin", "qmlink"), root / "opt/qm/share/qmlink");
  // Another program's files are not this one's.
  EXPECT_EQ(host::FindShareDir(root / "opt/qm/bin", "rn55list"), std::nullopt);
}

TEST_F(InstalledFilesTest, NamesThePlaceItLookedAtWhenThereIsNone) {
  put("build/qmlink/qmlink", "");
  put("build/share/qmlink", "a file, not a directory");
  EXPECT_EQ(host::FindShareDir(root / "build/qmlink", "qmlink"), std::nullopt);
  EXPECT_EQ(host::ShareDirCandidates(root / "build/qmlink", "qmlink"),
            std::vector<std::filesystem::path>{root / "build/share/qmlink"});
}

// No /proc (a chroot): the program's own place is unknown (empty), and the
// files are looked for under the prefix it was built for.
TEST_F(InstalledFilesTest, UnknownProgramPlaceFallsBackToTheBuiltPrefix) {
  put("usr/share/qmlink/SETUP.PGM", "");
  EXPECT_EQ(host::FindShareDir("", "qmlink", root / "usr"), root / "usr/share/qmlink");
  EXPECT_EQ(host::FindShareDir("", "qmlink", root / "opt"), std::nullopt);
  EXPECT_EQ(host::ShareDirCandidates("", "qmlink"),
            std::vector<std::filesystem::path>{host::BuiltInstallPrefix() / "share/qmlink"});
  EXPECT_TRUE(host::BuiltInstallPrefix().is_absolute()) << host::BuiltInstallPrefix();
}

}  // namespace
}  // namespace qm::test

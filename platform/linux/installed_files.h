#pragma once
// Where an installed program finds the files it ships with: the share
// directory of its installation, found from the program's own location so
// that an installation under any prefix works, moved or not; from the prefix
// it was built for when its location is unknown (no /proc in a chroot).
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace qm::host {

// The installation prefix the program was built for (CMAKE_INSTALL_PREFIX).
std::filesystem::path BuiltInstallPrefix();

// The places an installation of `program` keeps its shared files, for a
// program that runs from `programDir`: PREFIX/share/<program> beside
// PREFIX/bin; `installPrefix`/share/<program> when `programDir` is empty (not
// known). In the order they are tried; a message that finds none names them.
std::vector<std::filesystem::path> ShareDirCandidates(const std::filesystem::path& programDir,
                                                      std::string_view program,
                                                      const std::filesystem::path& installPrefix = BuiltInstallPrefix());

// The first of ShareDirCandidates(programDir, program, installPrefix) that is a directory.
std::optional<std::filesystem::path> FindShareDir(const std::filesystem::path& programDir,
                                                  std::string_view program,
                                                  const std::filesystem::path& installPrefix = BuiltInstallPrefix());

// The same for the running program (the directory of /proc/self/exe).
std::vector<std::filesystem::path> InstalledShareDirCandidates(std::string_view program);
std::optional<std::filesystem::path> InstalledShareDir(std::string_view program);

}  // namespace qm::host

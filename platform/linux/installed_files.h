#pragma once
// Where an installed program finds the files it ships with: the share
// directory of its installation, found from the program's own location so
// that an installation under any prefix works, moved or not.
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace qm::host {

// The places an installation of `program` keeps its shared files, for a
// program that runs from `programDir`: PREFIX/share/<program> beside
// PREFIX/bin. In the order they are tried; a message that finds none names them.
std::vector<std::filesystem::path> ShareDirCandidates(const std::filesystem::path& programDir,
                                                      std::string_view program);

// The first of ShareDirCandidates(programDir, program) that is a directory.
std::optional<std::filesystem::path> FindShareDir(const std::filesystem::path& programDir,
                                                  std::string_view program);

// The same for the running program (the directory of /proc/self/exe).
std::vector<std::filesystem::path> InstalledShareDirCandidates(std::string_view program);
std::optional<std::filesystem::path> InstalledShareDir(std::string_view program);

}  // namespace qm::host

/*
 * Builds the share path from the program's directory, or from the prefix when that directory is
 * empty, and then checks it on disk. The functions for the running program pass
 * ExecutableDirectory() to the same two helpers, so the candidates a message lists are the ones
 * the search tried.
 */
#include "platform/linux/installed_files.h"

#include <string>
#include <system_error>

#include "platform/linux/host_files.h"

#ifndef QM_INSTALL_PREFIX
#error "QM_INSTALL_PREFIX: the build names the installation prefix"
#endif

namespace qm::host {

std::filesystem::path BuiltInstallPrefix() { return QM_INSTALL_PREFIX; }

std::vector<std::filesystem::path> ShareDirCandidates(const std::filesystem::path& programDir,
                                                      std::string_view program,
                                                      const std::filesystem::path& installPrefix) {
  // Text only: the disk is not consulted, so a symbolic link in programDir is not resolved before
  // ".." drops its last part.
  const std::filesystem::path prefix = programDir.empty() ? installPrefix : programDir / "..";
  // Lexically normal, so that a message shows /opt/qm/share/qmlink rather than /opt/qm/bin/../share/qmlink.
  return {(prefix / "share" / std::string(program)).lexically_normal()};
}

std::optional<std::filesystem::path> FindShareDir(const std::filesystem::path& programDir,
                                                  std::string_view program,
                                                  const std::filesystem::path& installPrefix) {
  for (const auto& candidate : ShareDirCandidates(programDir, program, installPrefix)) {
    // With an error_code is_directory does not throw: a candidate that cannot be examined counts
    // as not found.
    std::error_code e;
    if (std::filesystem::is_directory(candidate, e)) return candidate;
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> InstalledShareDirCandidates(std::string_view program) {
  return ShareDirCandidates(ExecutableDirectory(), program);
}

std::optional<std::filesystem::path> InstalledShareDir(std::string_view program) {
  return FindShareDir(ExecutableDirectory(), program);
}

}  // namespace qm::host

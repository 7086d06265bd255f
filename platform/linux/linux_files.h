#pragma once
// The program's files on the host: DOS names mapped through the drive map,
// looked up without regard to case, replaced atomically when written.
#include "platform/dos_names.h"
#include "platform/files.h"

namespace qm::host {

class LinuxFiles : public FileSystem {
 public:
  explicit LinuxFiles(DriveMap drives = {}) : drives_(std::move(drives)) {}

  // Files above kLargestFile are no file of the program's: refused with 72.
  std::string readFile(const std::string& dosName) override;
  // A file that exists under another case keeps its host name; a new one gets
  // the upper-case name. The content goes to a temporary file in the same
  // directory, is synced, and replaces the old file by rename.
  void writeFile(const std::string& dosName, std::string_view content) override;
  bool exists(const std::string& dosName) override;
  // Regular files only; names the code page cannot show are left out.
  std::vector<std::string> list(const std::string& dosPattern) override;
  std::int64_t bytesFree(const std::string& dosPattern) override;

  static constexpr std::int64_t kLargestFile = 16 * 1024 * 1024;

 private:
  DriveMap drives_;
};

}  // namespace qm::host

#pragma once
// The program's files with every failure named: a run-time error that leaves
// an operation gets the file's program name and host path in front of its
// reason ("DATA\RUN1.DAT = DATA/RUN1.DAT: permission denied"), so that the
// operator learns which file failed, where it is on this computer, and why.
#include "platform/dos_names.h"
#include "platform/files.h"

namespace qm::host {

class NamingFiles : public FileSystem {
 public:
  NamingFiles(FileSystem& files, const DriveMap& drives) : files_(files), drives_(drives) {}

  std::string readFile(const std::string& dosName) override;
  void writeFile(const std::string& dosName, std::string_view content) override;
  bool createFile(const std::string& dosName, std::string_view content) override;
  bool exists(const std::string& dosName) override;
  std::vector<DirEntry> listEntries(const std::string& dosPattern) override;
  std::int64_t bytesFree(const std::string& dosPattern) override;
  void removeLeftovers(const std::string& dosName) override { files_.removeLeftovers(dosName); }
  std::string workingDirectory() override { return files_.workingDirectory(); }
  std::string hostPath(const std::string& dosName) override { return files_.hostPath(dosName); }

 private:
  // Runs `operation` on `dosName`; its run-time error leaves with the names.
  template <class F>
  auto named(const std::string& dosName, F&& operation) -> decltype(operation());

  FileSystem& files_;
  const DriveMap& drives_;
};

}  // namespace qm::host

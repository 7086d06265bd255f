#pragma once
// A fresh working directory for one program run: the installation files and an
// empty DATA directory. Removed afterwards, kept (and its path printed) when the
// test failed so the files can be looked at.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace e2e {

class WorkDir {
 public:
  // The installation files a qmlink working directory starts with: the
  // setup files, the device map and every language file (QM7*.TXT) there is.
  static std::vector<std::string> installFiles();
  // Those a run needs that are missing from the source tree's install directory.
  static std::vector<std::string> missingInstallFiles();

  // An empty directory (with DATA); `withInstallFiles` copies the installation in.
  explicit WorkDir(bool withInstallFiles = true);
  ~WorkDir();
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  bool exists(std::string_view name) const;
  std::string read(std::string_view name) const;
  void write(std::string_view name, std::string_view content) const;
  // An executable script (for a stand-in shell or helper program).
  void writeScript(std::string_view name, std::string_view content) const;
  // Replaces the one occurrence of `from`; throws when it is not there exactly once.
  void replace(std::string_view name, std::string_view from, std::string_view to) const;
  // Replaces line n (1-based; lines end with CR LF) — one item of a setup file.
  void replaceLine(std::string_view name, int n, std::string_view text) const;
  void remove(std::string_view name) const;
  // Sets NAME=VALUE in QMLINK.CFG: in place of the line that sets NAME (a note
  // is no setting), else as a line of its own at the end.
  void setDeviceMapLine(std::string_view setting, std::string_view value) const;
  // Item n (1-based, as the setup file tables count) of an item file.
  std::string item(std::string_view name, int n) const;

  // Keeps the directory even when the test passes.
  void keep() { keep_ = true; }

 private:
  std::filesystem::path path_;
  bool keep_ = false;
};

}  // namespace e2e

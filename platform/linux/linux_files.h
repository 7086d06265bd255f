#pragma once
// The program's files on the host: DOS names mapped through the drive map,
// looked up without regard to case, replaced atomically when written.
#include "platform/dos_names.h"
#include "platform/files.h"
#include "platform/linux/host_text.h"

namespace qm::host {

// How createFile puts a new file in place without replacing one. Each way is
// the fallback of the one before, for file systems that lack it (hard links
// are missing on some FAT mounts, for instance).
enum class NewFileMethod {
  Link,       // the complete temporary file linked to the name: fails when the name exists
  Rename,     // the temporary renamed to the name with renameat2(RENAME_NOREPLACE)
  Exclusive,  // the name created with O_EXCL and written directly; removed again when the write fails
};

class LinuxFiles : public FileSystem {
 public:
  // `firstMethod` is the first way createFile tries; a test starts at a later
  // one to run the fallbacks on a file system that has the earlier ways.
  // `codeset` is the encoding of the host's names, the user's locale's.
  explicit LinuxFiles(DriveMap drives = {}, NewFileMethod firstMethod = NewFileMethod::Link,
                      std::string codeset = LocaleCodeset())
      : drives_(std::move(drives)), firstMethod_(firstMethod), codeset_(std::move(codeset)) {}

  // Only a regular file is opened (a FIFO or device under the name is a file
  // not found, 53); one above kLargestFile is no file of the program's:
  // FileTooLarge.
  std::string readFile(const std::string& dosName) override;
  // A file that exists under another case keeps its host name; a new one gets
  // the upper-case name. A symbolic link is followed: its target is replaced.
  // The content goes to a temporary file beside the file it replaces, is
  // synced, and replaces the old file by rename, keeping its mode (and its
  // owner where the user may). A file without any write bit, one the user may
  // not write, or one that is no plain file is write-protected (70) and stays.
  void writeFile(const std::string& dosName, std::string_view content) override;
  // Another spelling of the name counts as taken. The content goes to a
  // temporary file beside the name, is synced and then put in place in one
  // step that fails when the name exists; the directory is synced after. A
  // failure removes the temporary file and leaves the name free.
  bool createFile(const std::string& dosName, std::string_view content) override;
  bool exists(const std::string& dosName) override;
  // Regular files and directories, by their DOS form (DosFormOfHostName: a
  // name that is not UTF-8 shows its bytes as code page 437 characters),
  // each name as the file an open of it finds; a name whose form would not
  // open it again is left out. Where the locale's encoding is not UTF-8, a
  // name whose letters the DOS form does not show keeps the screen's form too.
  std::vector<DirEntry> listEntries(const std::string& dosPattern) override;
  // Removes the temporary files (TemporaryName, nothing else) of
  // writes whose process has ended, in the directory of the name or pattern
  // and beside the targets of the links it matches. Never fails.
  void removeLeftovers(const std::string& dosPattern) override;
  std::int64_t bytesFree(const std::string& dosPattern) override;
  // The current directory, decoded from the locale (a character the code
  // page lacks shown as "?").
  std::string workingDirectory() override;
  // The file as it is found (its name on the host when it exists under
  // another case), below the current directory when the drive map names a
  // relative one; empty for a name that leads nowhere.
  std::string hostPath(const std::string& dosName) override;

  static constexpr std::int64_t kLargestFile = 16 * 1024 * 1024;

 private:
  DriveMap drives_;
  NewFileMethod firstMethod_;
  std::string codeset_;
};

}  // namespace qm::host

#pragma once
// The lock file that serial programs on Linux share to claim a device:
// LCK..<name> in the lock directory, holding the owner's process number as
// ten characters right-aligned and a newline. It keeps the device ours while
// the port is closed in the middle of an exchange, when no open descriptor
// (and so no descriptor lock) holds it.
#include <string>
#include <utility>

namespace qm::host {

// /run/lock where there is one, else /var/lock.
std::string DefaultLockDirectory();

// The lock file's name for a device path with its links resolved: the path
// under /dev with '/' made '_' ("LCK..ttyUSB0", "LCK..pts_3"); a device
// elsewhere by its base name.
std::string LockFileName(const std::string& resolvedDevice);

class SerialLockFile {
 public:
  explicit SerialLockFile(std::string directory) : directory_(std::move(directory)) {}
  ~SerialLockFile() { release(); }
  SerialLockFile(const SerialLockFile&) = delete;
  SerialLockFile& operator=(const SerialLockFile&) = delete;

  // Claims the device at `device` (links followed); a claim on another
  // device is given up first, one on the same device kept. False when a live
  // process, this one's other ports included, has the device's lock file.
  // A lock file left by a process that has gone is removed. Where no lock
  // file can be made (no directory, no right to write), nothing is claimed
  // and the answer is true: the descriptor lock still keeps others out while
  // the port is open.
  bool claim(const std::string& device);
  // Removes our lock file, if we made one.
  void release();

 private:
  enum class Made { Yes, Exists, Cannot };
  Made create(const std::string& path);

  std::string directory_;
  std::string path_;  // of the lock file we hold; empty when none
  int fd_ = -1;       // kept open and locked: our own claims are told apart by the lock
};

}  // namespace qm::host

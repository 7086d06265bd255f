#pragma once
// Open descriptors and bounded writes, shared by the stock file, standard
// output and the printer.
#include <string>
#include <string_view>

namespace rn55 {

// The system's text for an error number.
std::string SystemText(int error);

// Owns an open descriptor and closes it once.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const { return fd_; }
  // Closes now; the error of a close that loses data, else 0.
  int Close();

 private:
  int fd_;
};

// Writes all of the text; waits in poll() where the descriptor is not ready,
// at most `patienceMs` without progress (-1: without limit). Returns 0, the
// error number, or ETIMEDOUT.
int WriteAll(int fd, std::string_view text, int patienceMs);

}  // namespace rn55

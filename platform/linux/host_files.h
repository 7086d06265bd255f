#pragma once
// The command-line tools' door to host paths: reading a data file whole,
// writing a new file that never replaces a good one half-written, finding a
// name without regard to case, and standard output.
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace qm::host {

// A host operation that failed; what() is "PATH: reason" in plain words.
struct HostFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Standard output's reader has gone (a pipe closed early): for a program that
// writes as long as it is read, the end rather than a failure.
struct OutputClosed : HostFileError {
  using HostFileError::HostFileError;
};

// The content of a regular file, read whole. A directory, FIFO or device is
// refused without blocking on it, and so is a file above maxBytes.
std::string ReadRegularFile(const std::string& path, std::size_t maxBytes);

// Standard input read to its end; above maxBytes it is refused.
std::string ReadStandardInput(std::size_t maxBytes);

bool IsDirectory(const std::string& path);
bool Exists(const std::string& path);

// Why a new file may not take the name `path`: what is there (followed
// through links) is a directory, FIFO, socket or device, which --force must
// never replace either ("is a device, not a file"); none when the name is
// free or a regular file's.
std::optional<std::string> WhyNotReplaceable(const std::string& path);

// The path of the entry of `dir` named `name` in any case; none when there is none.
std::optional<std::string> FindIgnoringCase(const std::string& dir, std::string_view name);

// `path` with each of its parts found without regard to case where it is not
// there as spelled (RUN1.DAT for run1.dat, as a name from the DOS days may
// be written); `path` itself when that finds nothing.
std::string PathIgnoringCase(const std::string& path);

// The directory the running program was started from (its real path); empty
// when the system does not say (no /proc).
std::string ExecutableDirectory();

// Everything to standard output; a failure is a HostFileError, a closed pipe
// (SIGPIPE ignored) an OutputClosed.
void WriteStandardOutput(std::string_view bytes);

// Whether standard error is a terminal (where a progress line is redrawn in place).
bool StandardErrorIsTerminal();

// A new file made under a temporary name beside `target` and given its name
// only when complete. Without `force` an existing name is never replaced;
// with it the name is replaced in one step. Dropped unplaced, the temporary
// file is removed; those that killed runs left beside `target` are removed
// when the next one is made (SweepTemporaries).
class NewFile {
 public:
  explicit NewFile(std::string target);
  ~NewFile();
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Where a writer that opens files by path writes the content.
  const std::string& temporaryPath() const { return temporary_; }
  // The temporary file's descriptor, for a writer that writes to one; the
  // descriptor stays the NewFile's.
  int descriptor() const { return fd_; }
  void write(std::string_view bytes);
  // Flushes the content and gives it its name.
  void place(bool force);

 private:
  std::string target_, temporary_;
  int fd_ = -1;
};

}  // namespace qm::host

#include "system_io.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "list_error.h"
#include "split_text.h"

extern char** environ;

namespace rn55 {
namespace {

constexpr std::size_t kLargestDataFile = 1 << 20;
// A printer that takes nothing for this long is taken to be off or jammed.
constexpr int kPrinterPatienceMs = 30'000;
const std::string kPatienceText = std::to_string(kPrinterPatienceMs / 1000) + " seconds";
constexpr const char* kPrinterSetting = "RN55_PRINTER";
constexpr const char* kDefaultPrintCommand = "lp";

std::string SystemText(int error) { return std::strerror(error); }

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() { Close(); }
  int get() const { return fd_; }
  // Closes now; the error of a close that loses data, else 0.
  int Close() {
    if (fd_ < 0) return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result == 0 || errno == EINTR ? 0 : errno;
  }

 private:
  int fd_;
};

// Writes all of the text; waits in poll() where the descriptor is not ready,
// at most `patienceMs` without progress (-1: without limit). Returns 0, the
// error number, or ETIMEDOUT.
int WriteAll(int fd, std::string_view text, int patienceMs) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written > 0) {
      text.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR) continue;
    if (written < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return errno;
    pollfd ready{fd, POLLOUT, 0};
    const int polled = ::poll(&ready, 1, patienceMs);
    if (polled == 0) return ETIMEDOUT;
    if (polled < 0 && errno != EINTR) return errno;
  }
  return 0;
}

void WriteToDevice(const std::string& path, std::string_view text) {
  // Never created: a printer that is not there must not turn into a file.
  FileDescriptor device(::open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  const std::string name = "printer " + path;
  if (device.get() < 0) throw ListError(name + ": cannot open: " + SystemText(errno));
  const int error = WriteAll(device.get(), text, kPrinterPatienceMs);
  if (error == ETIMEDOUT) throw ListError(name + ": not responding (took nothing for " + kPatienceText + ")");
  if (error != 0) throw ListError(name + ": cannot write: " + SystemText(error));
  if (const int closeError = device.Close())
    throw ListError(name + ": cannot write: " + SystemText(closeError));
}

// Waits for the print command to end; the problem it reports, or "".
std::string CommandOutcome(pid_t child) {
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return "cannot wait for it: " + SystemText(errno);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  if (WIFEXITED(status)) return "it failed (exit status " + std::to_string(WEXITSTATUS(status)) + ")";
  return "it was ended by signal " + std::to_string(WTERMSIG(status));
}

void RunPrintCommand(const std::vector<std::string>& words, std::string_view text) {
  const std::string name = "print command " + words.front();
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) throw ListError(name + ": cannot start: " + SystemText(errno));
  FileDescriptor readEnd(pipeEnds[0]);
  FileDescriptor writeEnd(pipeEnds[1]);

  std::vector<char*> arguments;
  for (const std::string& word : words) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, readEnd.get(), STDIN_FILENO);
  pid_t child = 0;
  // Started directly, never through a shell: the words are the arguments.
  const int spawnError = ::posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) throw ListError(name + ": cannot start: " + SystemText(spawnError));
  readEnd.Close();

  // A command that stops reading must give an error here, not end rn55list.
  ::signal(SIGPIPE, SIG_IGN);
  ::fcntl(writeEnd.get(), F_SETFL, ::fcntl(writeEnd.get(), F_GETFL) | O_NONBLOCK);
  const int writeError = WriteAll(writeEnd.get(), text, kPrinterPatienceMs);
  writeEnd.Close();
  if (writeError == ETIMEDOUT) {
    ::kill(child, SIGTERM);
    CommandOutcome(child);
    throw ListError(name + ": took nothing for " + kPatienceText);
  }
  const std::string outcome = CommandOutcome(child);
  if (!outcome.empty()) throw ListError(name + ": " + outcome);
  if (writeError != 0) throw ListError(name + ": did not take the whole list: " + SystemText(writeError));
}

}  // namespace

std::string ReadDataFile(const std::string& name) {
  // O_NONBLOCK: a pipe or device under this name must not stall the open.
  FileDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0 && errno == ENOENT) throw ListError(name + ": not found in the current directory");
  if (file.get() < 0) throw ListError(name + ": cannot open: " + SystemText(errno));
  struct stat status {};
  if (::fstat(file.get(), &status) != 0) throw ListError(name + ": cannot read: " + SystemText(errno));
  if (!S_ISREG(status.st_mode)) throw ListError(name + ": not a plain file");

  std::string text;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw ListError(name + ": cannot read: " + SystemText(errno));
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    if (text.size() > kLargestDataFile)
      throw ListError(name + ": larger than 1 MiB, too large for a stock file");
  }
}

void WriteStandardOutput(std::string_view text) {
  if (const int error = WriteAll(STDOUT_FILENO, text, -1)) {
    throw ListError("cannot write the list: " + SystemText(error));
  }
}

void SendToPrinter(std::string_view text) {
  const char* value = std::getenv(kPrinterSetting);
  const std::string setting = value ? value : "";
  if (setting.empty()) return RunPrintCommand({kDefaultPrintCommand}, text);
  if (setting.front() == '/') return WriteToDevice(setting, text);
  const auto words = SplitText(std::string_view(setting).substr(1), " \t");
  if (setting.front() == '|' && !words.empty()) {
    return RunPrintCommand(std::vector<std::string>(words.begin(), words.end()), text);
  }
  throw ListError(std::string(kPrinterSetting) + "=" + setting +
                  ": name a device with a path starting with / or a command after |");
}

void WriteErrorMessage(std::string_view message) {
  const std::string line = "rn55list: " + std::string(message) + "\n";
  WriteAll(STDERR_FILENO, line, -1);
}

}  // namespace rn55

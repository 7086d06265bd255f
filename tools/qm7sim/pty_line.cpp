// The pseudo-terminal line. The simulator holds the master side and never the
// slave, so the program's close shows as a hang-up on the master (POLLHUP, EIO)
// that lasts until the program opens the slave again.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "line.h"
#include "options.h"

namespace qm7sim {
namespace {

[[noreturn]] void Fail(const std::string& what) { throw SetupError(what + ": " + std::strerror(errno)); }

class PtyLine : public Line {
 public:
  PtyLine(int master, std::string slave, std::string link)
      : Line(master, std::move(slave)), link_(std::move(link)) {}

  ~PtyLine() override {
    // Only our own link: another simulator may have taken the path since.
    if (link_.empty()) return;
    char target[4096];
    const ssize_t n = readlink(link_.c_str(), target, sizeof target - 1);
    if (n > 0 && std::string(target, static_cast<size_t>(n)) == name_) unlink(link_.c_str());
  }

  std::optional<bool> programAttached() override {
    pollfd p{fd_, POLLIN, 0};
    poll(&p, 1, 0);
    return !(p.revents & POLLHUP);
  }

 protected:
  void flushUnsent() override {
    // Bytes written to the master wait in the slave's input even while nobody
    // has it open; the program's next opening must not find them.
    const int slave = open(name_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (slave < 0) return;  // the program has it again (exclusively)
    tcflush(slave, TCIFLUSH);
    close(slave);
  }

 private:
  std::string link_;
};

void MakeLink(const std::string& slave, const std::string& link) {
  struct stat st {};
  if (lstat(link.c_str(), &st) == 0 && !S_ISLNK(st.st_mode))
    throw SetupError(link + ": exists and is not a symbolic link; not replaced");
  // A new link under a temporary name, renamed over the old one in one step.
  const std::string temporary = link + ".qm7sim-" + std::to_string(getpid());
  unlink(temporary.c_str());
  if (symlink(slave.c_str(), temporary.c_str()) != 0) Fail(link + ": cannot make the link");
  if (rename(temporary.c_str(), link.c_str()) != 0) {
    unlink(temporary.c_str());
    Fail(link + ": cannot make the link");
  }
}

}  // namespace

std::unique_ptr<Line> OpenPtyLine(const std::string& linkPath) {
  const int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) Fail("cannot open a pseudo-terminal");
  auto fail = [master](const char* what) {
    const int saved = errno;
    close(master);
    errno = saved;
    Fail(what);
  };
  if (grantpt(master) != 0 || unlockpt(master) != 0) fail("cannot unlock the pseudo-terminal");
  const char* slave = ptsname(master);
  if (!slave) fail("cannot name the pseudo-terminal");
  // Raw mode set through the master applies to the slave and lasts across the
  // program's openings, as long as the master stays open.
  termios mode{};
  if (tcgetattr(master, &mode) != 0) fail("cannot read the pseudo-terminal mode");
  cfmakeraw(&mode);
  if (tcsetattr(master, TCSANOW, &mode) != 0) fail("cannot set the pseudo-terminal raw");
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  auto line = std::make_unique<PtyLine>(master, slave, linkPath);
  if (!linkPath.empty()) MakeLink(slave, linkPath);
  return line;
}

}  // namespace qm7sim

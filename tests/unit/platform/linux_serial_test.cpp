#include "platform/linux/linux_serial.h"

#include <gtest/gtest.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdarg>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "platform/linux/child_process.h"
#include "platform/linux/serial_lock_file.h"
#include "platform/linux/serial_modem_lines.h"
#include "platform/linux/signals.h"
#include "platform/termination.h"
#include "unit/config/error_number.h"
#include "unit/platform/host_directory.h"

// The system calls a serial port may make besides reads and writes (which
// the kernel counts for each thread): this test binary's own poll(), ioctl()
// and terminal settings count the calls of each thread on their way to the C
// library's.
namespace {
thread_local long tOtherCalls = 0;
template <class Function>
Function Next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
  static const auto next = Next<int (*)(pollfd*, nfds_t, int)>("poll");
  ++tOtherCalls;
  return next(fds, count, timeout);
}
extern "C" int ioctl(int fd, unsigned long request, ...) noexcept {
  static const auto next = Next<int (*)(int, unsigned long, void*)>("ioctl");
  va_list args;
  va_start(args, request);
  void* argument = va_arg(args, void*);
  va_end(args);
  ++tOtherCalls;
  return next(fd, request, argument);
}
extern "C" int tcgetattr(int fd, termios* mode) noexcept {
  static const auto next = Next<int (*)(int, termios*)>("tcgetattr");
  ++tOtherCalls;
  return next(fd, mode);
}
extern "C" int tcsetattr(int fd, int when, const termios* mode) noexcept {
  static const auto next = Next<int (*)(int, int, const termios*)>("tcsetattr");
  ++tOtherCalls;
  return next(fd, when, mode);
}

namespace qm::host {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
constexpr const char* kOpenText = "COM1:9600,N,8,1,DS,CD,CS100";

milliseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// A lock file's text: the process number in ten columns and a newline.
std::string LockText(pid_t pid) {
  char text[16];
  std::snprintf(text, sizeof text, "%10d\n", static_cast<int>(pid));
  return text;
}

// COM1 is the slave of a pseudo-terminal; the test plays the instrument on the
// master. Lock files go to a scratch directory (`root`).
class LinuxSerialTest : public test::HostDirectory {
 protected:
  LinuxSerialTest() { newLine(); }
  ~LinuxSerialTest() override { closeMaster(); }

  // A pseudo-terminal of its own as COM1.
  void newLine() {
    closeMaster();
    int slave = -1;
    char name[128];
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) ADD_FAILURE() << "no pseudo-terminal";
    ::close(slave);
    devices_.com[1] = name;
    lockFile_ = "LCK.." + std::string(name).substr(5).replace(3, 1, "_");  // /dev/pts/N: LCK..pts_N
  }

  void closeMaster() {
    if (master_ >= 0) ::close(master_);
    master_ = -1;
  }
  void instrumentSends(const std::vector<std::uint8_t>& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::vector<std::uint8_t> instrumentGets(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    std::size_t got = 0;
    const auto start = Clock::now();
    pollfd readable{master_, POLLIN, 0};
    while (got < count && Since(start) < milliseconds{1000} && poll(&readable, 1, 100) > 0) {
      const ssize_t n = ::read(master_, bytes.data() + got, count - got);
      if (n > 0) got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
  }

  int master_ = -1;
  DeviceMap devices_;
  std::string lockFile_;
  LinuxSerialPort port_{devices_, root.string()};
};

TEST_F(LinuxSerialTest, EveryByteValuePassesUnchangedBothWays) {
  const std::vector<std::uint8_t> bytes = {0x00, 0x0A, 0x0D, 0x11, 0x13, 0x7F, 0xFF};
  // The product's text and the fallback both ask for lines a pseudo-terminal does not have.
  for (const char* text : {kOpenText, "COM1:1200,N,8,1"}) {
    port_.open(text);
    EXPECT_TRUE(port_.isOpen());
    for (std::uint8_t b : bytes) port_.send(b);
    EXPECT_EQ(instrumentGets(bytes.size()), bytes) << text;
    instrumentSends(bytes);
    std::vector<std::uint8_t> received;
    for (std::size_t i = 0; i < bytes.size(); ++i)
      received.push_back(port_.receive(milliseconds{100}).value_or(0x99));
    EXPECT_EQ(received, bytes) << text;
    EXPECT_EQ(port_.receive(milliseconds{0}), std::nullopt);
    port_.close();
    EXPECT_FALSE(port_.isOpen());
  }
}

// A wait ends with the byte that comes during it, and at its time-out
// without one: a transfer's 500 ms serve their last tenth as exactly as the
// first, and a look never waits.
TEST_F(LinuxSerialTest, ReceiveWaitsUpToItsTimeout) {
  struct Case {
    int timeoutMs;
    int byteAfterMs;  // -1: none comes
    int atLeastMs, lessThanMs;
  };
  const Case cases[] = {
      {0, -1, 0, 20},
      {80, -1, 75, 400},
      {500, -1, 500, 800},
      {500, 450, 440, 800},  // in the last tenth of the wait
      {2000, 30, 20, 1000},
  };
  port_.open(kOpenText);
  for (const auto& c : cases) {
    std::thread instrument([&] {
      if (c.byteAfterMs < 0) return;
      std::this_thread::sleep_for(milliseconds{c.byteAfterMs});
      instrumentSends({0x42});
    });
    const auto start = Clock::now();
    const auto byte = port_.receive(milliseconds{c.timeoutMs});
    const auto waited = Since(start);
    instrument.join();
    EXPECT_EQ(byte, c.byteAfterMs < 0 ? std::nullopt : std::optional<std::uint8_t>{0x42}) << c.timeoutMs;
    EXPECT_GE(waited, milliseconds{c.atLeastMs}) << c.timeoutMs << " " << c.byteAfterMs;
    EXPECT_LT(waited, milliseconds{c.lessThanMs}) << c.timeoutMs << " " << c.byteAfterMs;
  }
}

// The system calls this thread has made so far: reads and writes as the
// kernel counts them (also those that find nothing), less the one read that
// takes the count itself, and the other calls counted above.
struct Calls {
  long reads = -1, writes = -1, others = 0;
  long all() const { return reads + writes + others; }
};
Calls CallsSoFar() {
  const long others = tOtherCalls;
  const int io = ::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
  char text[1024] = {};
  const ssize_t n = io >= 0 ? ::read(io, text, sizeof text - 1) : -1;
  if (io >= 0) ::close(io);
  const char* reads = n > 0 ? std::strstr(text, "syscr: ") : nullptr;
  const char* writes = n > 0 ? std::strstr(text, "syscw: ") : nullptr;
  if (!reads || !writes) return {};
  return {std::atol(reads + 7), std::atol(writes + 7), others};
}
Calls operator-(const Calls& after, const Calls& before) {
  // `after` counts the read that took `before`.
  return {after.reads - before.reads - 1, after.writes - before.writes, after.others - before.others};
}

// As in an exchange, every byte comes only after the acknowledgement of the
// one before, so each receive has to wait: one read waits for the byte and
// takes it, the acknowledgement is one write, and nothing else is called (the
// line's time-out is set at the first wait only). A look at an empty line
// polls once and reads nothing.
TEST_F(LinuxSerialTest, AByteWaitedForCostsOneRead) {
  constexpr int kBytes = 20;
  ASSERT_GE(CallsSoFar().reads, 0) << "no read count for this thread";
  port_.open(kOpenText);
  std::thread instrument([this] {
    for (int i = 0; i <= kBytes; ++i) {
      instrumentSends({static_cast<std::uint8_t>(i)});
      if (instrumentGets(1).size() != 1) return;
    }
  });
  std::vector<int> received, sent;
  auto exchange = [&](int i) {
    received.push_back(port_.receive(milliseconds{500}).value_or(-1));
    port_.send(0);
    sent.push_back(i);
  };
  exchange(0);
  const Calls before = CallsSoFar();
  for (int i = 1; i <= kBytes; ++i) exchange(i);
  const Calls calls = CallsSoFar() - before;
  instrument.join();
  EXPECT_EQ(received, sent);
  EXPECT_EQ(calls.reads, kBytes);
  EXPECT_EQ(calls.writes, kBytes);
  EXPECT_EQ(calls.all(), 2 * kBytes) << calls.others << " other calls";

  const Calls beforeLook = CallsSoFar();
  EXPECT_EQ(port_.receive(milliseconds{0}), std::nullopt);
  const Calls look = CallsSoFar() - beforeLook;
  EXPECT_EQ(look.reads, 0);
  EXPECT_EQ(look.others, 1);  // the poll: also shows that the calls are counted
}

TEST_F(LinuxSerialTest, OpenFailuresHaveTheirNumbers) {
  devices_.com[2] = "/no/such/device";
  devices_.com[3] = "/dev/null";  // not a serial device
  struct Case { const char* text; int error; };
  const Case cases[] = {
      {"COM1:9600,X,8,1", 64},
      {"COM2:9600,N,8,1,DS,CD,CS100", 68},
      {"COM3:9600,N,8,1,DS,CD,CS100", 68},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(testing::ErrorNumberOf([&] { port_.open(c.text); }), c.error) << c.text;
    EXPECT_FALSE(port_.isOpen());
  }
}

// The wake-up closes the port for two seconds: the claim lasts from the first
// opening to the release, and no other port gets the device in between.
TEST_F(LinuxSerialTest, OneClaimAtATimeFromTheOpeningToTheRelease) {
  LinuxSerialPort other(devices_, root.string());
  port_.open(kOpenText);
  EXPECT_EQ(content(lockFile_), LockText(getpid()));
  EXPECT_EQ(testing::ErrorNumberOf([&] { other.open(kOpenText); }), 68);
  port_.close();
  EXPECT_EQ(testing::ErrorNumberOf([&] { other.open(kOpenText); }), 68);
  EXPECT_FALSE(other.isOpen());
  port_.open(kOpenText);  // the claim's own port opens again
  port_.release();
  EXPECT_FALSE(port_.isOpen());
  EXPECT_FALSE(std::filesystem::exists(root / lockFile_));

  other.open(kOpenText);
  other.send(0x55);
  EXPECT_EQ(instrumentGets(1), std::vector<std::uint8_t>{0x55});
  other.close();
  EXPECT_EQ(testing::ErrorNumberOf([&] { port_.open(kOpenText); }), 68);
  other.release();
  port_.open(kOpenText);
  instrumentSends({0x66});
  EXPECT_EQ(port_.receive(milliseconds{100}), 0x66);
}

// Lock files found at the opening. A process number can go to a new process
// once its owner has gone: a holder that started after the file was written
// is not its owner.
TEST_F(LinuxSerialTest, LockFilesOfLiveProcessesKeepTheDeviceAndStaleOnesAreRemoved) {
  const pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  const std::int32_t binaryPid = getppid();
  constexpr time_t kLongAgo = 1000000000;  // 2001: before any process now running
  struct Case {
    const char* what;
    std::string text;
    bool writtenLongAgo;
    bool opens;
  } cases[] = {
      {"another live process", LockText(getppid()), false, false},
      {"in binary", std::string(reinterpret_cast<const char*>(&binaryPid), sizeof binaryPid), false, false},
      {"a process that has gone", LockText(gone), false, true},
      {"a number taken by a later process", LockText(getppid()), true, true},
      {"this process's number, left by an earlier one", LockText(getpid()), true, true},
      {"no number", "", false, true},
      {"no number but text", "busy\n", false, true},
  };
  for (const auto& c : cases) {
    put(lockFile_, c.text);
    if (c.writtenLongAgo) {
      const timespec times[2] = {{kLongAgo, 0}, {kLongAgo, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, (root / lockFile_).c_str(), times, 0), 0);
    }
    EXPECT_EQ(testing::ErrorNumberOf([&] { port_.open(kOpenText); }), c.opens ? 0 : 68) << c.what;
    EXPECT_EQ(content(lockFile_), c.opens ? LockText(getpid()) : c.text) << c.what;
    port_.release();
  }
}

TEST_F(LinuxSerialTest, TheLockFileNamesTheDeviceBehindItsLinks) {
  struct Case { const char* device; const char* lockFile; } cases[] = {
      {"/dev/ttyUSB0", "LCK..ttyUSB0"},
      {"/dev/pts/3", "LCK..pts_3"},
      {"/srv/line/ttyV0", "LCK..ttyV0"},
  };
  for (const auto& c : cases) EXPECT_EQ(LockFileName(c.device), c.lockFile) << c.device;

  std::filesystem::create_directory(root / "by-id");
  std::filesystem::create_symlink(devices_.com[1], root / "by-id" / "usb-instrument");
  devices_.com[2] = (root / "by-id" / "usb-instrument").string();
  port_.open("COM2:9600,N,8,1,DS,CD,CS100");
  EXPECT_EQ(content(lockFile_), LockText(getpid()));
}

// The descriptor lock still keeps a second opener out.
TEST_F(LinuxSerialTest, ALockDirectoryWithoutRoomForLockFilesIsNoFailure) {
  put("not-a-directory", "");
  for (const auto& directory : {root / "missing", root / "not-a-directory"}) {
    LinuxSerialPort port(devices_, directory.string()), other(devices_, directory.string());
    port.open(kOpenText);
    EXPECT_EQ(testing::ErrorNumberOf([&] { other.open(kOpenText); }), 68) << directory;
    port.release();
    EXPECT_EQ(testing::ErrorNumberOf([&] { other.open(kOpenText); }), 0) << directory;
  }
}

// A pseudo-terminal or a network bridge keeps what the other end sent while
// the port was closed; it must not become the start of the instrument's answer.
TEST_F(LinuxSerialTest, BytesThatCameWhileThePortWasClosedAreDroppedAtTheOpening) {
  port_.open(kOpenText);
  port_.close();
  instrumentSends({0x11, 0x22, 0x33});
  port_.open(kOpenText);
  EXPECT_EQ(port_.receive(milliseconds{50}), std::nullopt);
  instrumentSends({0x44});  // what comes after the opening is all there
  EXPECT_EQ(port_.receive(milliseconds{100}), 0x44);
}

// The other end of the line closed, or the device hung up as a USB adapter
// pulled out does (which takes the right to hang up a terminal: that case is
// left out without it). A wait sees it at once, also one on the line's own
// time-out.
TEST_F(LinuxSerialTest, AGoneDeviceIs57) {
  struct Case {
    const char* how;
    std::function<bool()> go;  // false: cannot be done here
  };
  const Case cases[] = {
      {"the other end closed",
       [this] {
         closeMaster();
         return true;
       }},
      {"hung up",
       [this] {
         const int fd = ::open(devices_.com[1].c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
         const bool hungUp = fd >= 0 && ::ioctl(fd, TIOCVHANGUP) == 0;
         if (fd >= 0) ::close(fd);
         return hungUp;
       }},
  };
  for (const auto& c : cases) {
    newLine();
    port_.open(kOpenText);
    instrumentSends({0x01});
    EXPECT_EQ(port_.receive(milliseconds{500}), 0x01) << c.how;  // the line's time-out is set by now
    if (c.go()) {
      for (const int waitMs : {0, 50, 500}) {
        const auto start = Clock::now();
        EXPECT_EQ(testing::ErrorNumberOf([&] { port_.receive(milliseconds{waitMs}); }), 57) << c.how << waitMs;
        EXPECT_LT(Since(start), milliseconds{50}) << c.how << waitMs;  // no spinning on a line that returns nothing
      }
      EXPECT_EQ(testing::ErrorNumberOf([&] { port_.send(0x00); }), 57) << c.how;
    }
    port_.release();
    EXPECT_EQ(testing::ErrorNumberOf([&] { port_.send(0x00); }), 57) << c.how;
  }
}

using LinuxSerialDeathTest = LinuxSerialTest;

// A signal during a wait for the line, or one that came just before it, is
// seen at once: a resize brings the screen up to date and the wait goes on
// to its time-out; a request to end ends the wait. Received bytes alone never
// wake.
TEST_F(LinuxSerialDeathTest, ASignalDuringAWaitIsSeenAtOnce) {
  struct Case {
    const char* what;
    const char* signal;
    const char* after;  // sleep's argument; "" raises it before the wait
    bool ends;
  };
  const Case cases[] = {
      {"a resize during the wait", "WINCH", "0.1", false},
      {"a resize before the wait", "WINCH", "", false},
      {"a request to end during the wait", "TERM", "0.1", true},
  };
  for (const auto& c : cases) {
    EXPECT_EXIT(
        {
          InstallSignalHandlers();
          struct Wakes final : SerialWaitObserver {
            void signalWokeWait() override {
              if (count++ == 0) first = Clock::now();
            }
            int count = 0;
            Clock::time_point first{};
          } wakeLog;
          const int& wakes = wakeLog.count;
          const Clock::time_point& firstWake = wakeLog.first;
          LinuxSerialPort port(devices_, root.string(), &wakeLog);
          port.open(kOpenText);
          instrumentSends({1, 2, 3});
          for (int i = 0; i < 3; ++i) port.receive(milliseconds{500});
          const int wakesForBytes = wakes;
          int error = 0;
          if (*c.after != '\0')
            StartChild({"sh", "-c", std::string("sleep ") + c.after + "; kill -" + c.signal + " $PPID"}, {}, error);
          else
            kill(getpid(), SIGWINCH);
          const auto start = Clock::now();
          bool ended = false;
          try {
            port.receive(milliseconds{700});
          } catch (const TerminationRequested&) {
            ended = true;
          }
          const auto waited = Since(start);
          const bool wokeAtOnce = wakes >= 1 && firstWake - start < milliseconds{300};
          const bool seen = c.ends ? ended && waited < milliseconds{400}
                                   : !ended && wokeAtOnce && waited >= milliseconds{650} && waited < milliseconds{900};
          _exit(wakesForBytes == 0 && seen ? 3 : 4);
        },
        ::testing::ExitedWithCode(3), "")
        << c.what;
  }
}

// The line wait on its own: a pseudo-terminal has no lines to drop.
TEST(SerialModemLinesTest, LinesAreAwaitedUpToTheirLimits) {
  struct Case {
    int ctsMs, dsrMs;
    int onAtFirst, onAfterThreeLooks;  // TIOCM_* bits
    int error;
  };
  const int cts = TIOCM_CTS, dsr = TIOCM_DSR;
  const Case cases[] = {
      {50, 0, 0, 0, 24},
      {50, 0, 0, cts, 0},
      {0, 0, 0, 0, 0},          // neither line is looked at
      {50, 60, cts, 0, 24},     // CTS on, DSR never
      {50, 60, cts, dsr, 0},
      {0, 60, 0, dsr, 0},       // CTS is not asked for
  };
  for (const auto& c : cases) {
    int looks = 0;
    auto read = [&] { return ++looks >= 3 ? c.onAtFirst | c.onAfterThreeLooks : c.onAtFirst; };
    const auto start = Clock::now();
    const int error = testing::ErrorNumberOf(
        [&] { AwaitModemLines(read, c.onAtFirst, milliseconds{c.ctsMs}, milliseconds{c.dsrMs}); });
    EXPECT_EQ(error, c.error) << c.ctsMs << " " << c.dsrMs << " " << c.onAtFirst;
    if (error == 24) {
      const milliseconds limit{c.onAtFirst & cts ? c.dsrMs : c.ctsMs};
      EXPECT_GE(Since(start), limit);
      EXPECT_LT(Since(start), limit + milliseconds{300});
      EXPECT_LT(looks, 40);  // pauses between looks, no spinning
    }
  }
}

}  // namespace
}  // namespace qm::host

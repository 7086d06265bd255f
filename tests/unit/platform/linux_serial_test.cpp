#include "platform/linux/linux_serial.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include "platform/linux/child_process.h"
#include "platform/linux/serial_lock_file.h"
#include "platform/linux/serial_modem_lines.h"
#include "platform/linux/signals.h"
#include "unit/config/error_number.h"
#include "unit/platform/host_directory.h"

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
  LinuxSerialTest() {
    int slave = -1;
    char name[128];
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) ADD_FAILURE() << "no pseudo-terminal";
    ::close(slave);
    devices_.com[1] = name;
    lockFile_ = "LCK.." + std::string(name).substr(5).replace(3, 1, "_");  // /dev/pts/N: LCK..pts_N
  }
  ~LinuxSerialTest() override { closeMaster(); }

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

TEST_F(LinuxSerialTest, ReceiveWaitsUpToItsTimeout) {
  port_.open(kOpenText);
  auto start = Clock::now();
  EXPECT_EQ(port_.receive(milliseconds{0}), std::nullopt);
  EXPECT_LT(Since(start), milliseconds{20});

  start = Clock::now();
  EXPECT_EQ(port_.receive(milliseconds{80}), std::nullopt);
  EXPECT_GE(Since(start), milliseconds{75});
  EXPECT_LT(Since(start), milliseconds{400});

  // A byte that comes during the wait ends it.
  std::thread instrument([this] {
    std::this_thread::sleep_for(milliseconds{30});
    instrumentSends({0x42});
  });
  start = Clock::now();
  EXPECT_EQ(port_.receive(milliseconds{2000}), 0x42);
  EXPECT_LT(Since(start), milliseconds{1000});
  instrument.join();
}

// Read calls this thread has made so far (the kernel counts those that find
// nothing too), less the one read that takes the count itself.
long ReadCalls() {
  const int io = ::open("/proc/thread-self/io", O_RDONLY | O_CLOEXEC);
  char text[1024] = {};
  const ssize_t n = io >= 0 ? ::read(io, text, sizeof text - 1) : -1;
  if (io >= 0) ::close(io);
  const char* count = n > 0 ? std::strstr(text, "syscr: ") : nullptr;
  return count ? std::atol(count + 7) : -1;
}

// As in an exchange, every byte comes only after the acknowledgement of the
// one before, so each receive has to wait: the wait is all it does before
// the one read that takes the byte. A look at an empty line reads nothing.
TEST_F(LinuxSerialTest, AByteWaitedForCostsOneRead) {
  constexpr int kBytes = 20;
  ASSERT_GE(ReadCalls(), 0) << "no read count for this thread";
  port_.open(kOpenText);
  std::thread instrument([this] {
    for (int i = 0; i < kBytes; ++i) {
      instrumentSends({static_cast<std::uint8_t>(i)});
      if (instrumentGets(1).size() != 1) return;
    }
  });
  const long before = ReadCalls() + 1;  // from the read of this count on
  std::vector<int> received, sent;
  for (int i = 0; i < kBytes; ++i) {
    received.push_back(port_.receive(milliseconds{500}).value_or(-1));
    port_.send(0);
    sent.push_back(i);
  }
  const long reads = ReadCalls() - before;
  instrument.join();
  EXPECT_EQ(received, sent);
  EXPECT_EQ(reads, kBytes);
  EXPECT_EQ(port_.receive(milliseconds{0}), std::nullopt);
  EXPECT_EQ(ReadCalls() - before, reads + 1);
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

TEST_F(LinuxSerialTest, AGoneDeviceIs57) {
  port_.open(kOpenText);
  closeMaster();
  EXPECT_EQ(testing::ErrorNumberOf([&] { port_.receive(milliseconds{0}); }), 57);
  EXPECT_EQ(testing::ErrorNumberOf([&] { port_.receive(milliseconds{50}); }), 57);
  EXPECT_EQ(testing::ErrorNumberOf([&] { port_.send(0x00); }), 57);
  port_.close();
  EXPECT_EQ(testing::ErrorNumberOf([&] { port_.send(0x00); }), 57);
}

using LinuxSerialDeathTest = LinuxSerialTest;

// A signal (a resize) during a wait for the line brings the screen up to date
// at once, and the wait goes on; received bytes alone never do.
TEST_F(LinuxSerialDeathTest, ASignalDuringAWaitRunsTheWakeCallbackAndTheWaitGoesOn) {
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        int wakes = 0;
        LinuxSerialPort port(devices_, root.string(), [&] { ++wakes; });
        port.open(kOpenText);
        instrumentSends({1, 2, 3});
        for (int i = 0; i < 3; ++i) port.receive(milliseconds{100});
        const int wakesForBytes = wakes;
        int error = 0;
        StartChild({"sh", "-c", "sleep 0.1; kill -WINCH $PPID"}, {}, error);
        const auto start = Clock::now();
        const auto byte = port.receive(milliseconds{700});
        const bool waitedOn = Since(start) >= milliseconds{650};
        _exit(wakesForBytes == 0 && wakes >= 1 && !byte && waitedOn ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "");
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

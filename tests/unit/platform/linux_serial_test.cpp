#include "platform/linux/linux_serial.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/linux/serial_modem_lines.h"
#include "unit/config/error_number.h"

namespace qm::host {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
constexpr const char* kOpenText = "COM1:9600,N,8,1,DS,CD,CS100";

milliseconds Since(Clock::time_point start) {
  return std::chrono::duration_cast<milliseconds>(Clock::now() - start);
}

// COM1 is the slave of a pseudo-terminal; the test plays the instrument on the master.
class LinuxSerialTest : public ::testing::Test {
 protected:
  LinuxSerialTest() {
    int slave = -1;
    char name[128];
    if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) ADD_FAILURE() << "no pseudo-terminal";
    ::close(slave);
    devices_.com[1] = name;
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
  LinuxSerialPort port_{devices_};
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

TEST_F(LinuxSerialTest, OneOpenerAtATimeAndTheDeviceOpensAgainAfterAClose) {
  LinuxSerialPort other(devices_);
  port_.open(kOpenText);
  EXPECT_EQ(testing::ErrorNumberOf([&] { other.open(kOpenText); }), 68);
  EXPECT_FALSE(other.isOpen());
  port_.close();

  other.open(kOpenText);
  other.send(0x55);
  EXPECT_EQ(instrumentGets(1), std::vector<std::uint8_t>{0x55});
  other.close();
  port_.open(kOpenText);
  instrumentSends({0x66});
  EXPECT_EQ(port_.receive(milliseconds{100}), 0x66);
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

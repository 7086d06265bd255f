/*
 * Runs the instrument simulator as a child process and takes the program through an exchange with
 * it over a device in the work directory. startSimulator comes before the program's start, because
 * it writes the configuration that names the device. After wakeUp a test either goes through the
 * questions to the data output menu or waits for a live reading. What the simulator noted is read
 * back from its report file.
 */
#include "qmlink/instrument_test.h"

#include <poll.h>

#include <filesystem>
#include <sstream>

namespace e2e {

using namespace std::chrono_literals;

namespace {
constexpr int kTopRow = 5, kPromptRow = 10;
}  // namespace

::testing::AssertionResult InstrumentTest::startSimulator(const std::vector<std::string>& args) {
  ProcessSpec launch;
  launch.program = QM7SIM_PATH;
  launch.args = {"--link", (work / "qm7sim.tty").string(), "--report", (work / "qm7sim.report").string(),
               "--log", (work / "qm7sim.log").string()};
  launch.args.insert(launch.args.end(), args.begin(), args.end());
  launch.cwd = work.path();
  launch.env = baseEnvironment(work.path());
  simulator = std::make_unique<ChildProcess>(launch);
  const auto deadline = std::chrono::steady_clock::now() + kDefaultTimeout;
  while (!std::filesystem::exists(work / "qm7sim.tty")) {
    // Checked on every round, so a simulator that ends early fails the test at once, not after the
    // whole timeout.
    if (!simulator->running()) return ::testing::AssertionFailure() << "the simulator ended at its start";
    if (std::chrono::steady_clock::now() > deadline)
      return ::testing::AssertionFailure() << "the simulator made no device";
    // With no descriptors, poll is just a 10 ms sleep.
    poll(nullptr, 0, 10);
  }
  work.write("QMLINK.CFG", "LPT1=file:PRINTER.OUT\r\nC=.\r\nSOUND=bell\r\nCOM1=" + (work / "qm7sim.tty").string() + "\r\n");
  return ::testing::AssertionSuccess();
}

std::string InstrumentTest::sample(const std::string& name) {
  return (std::filesystem::path(QM7SIM_SAMPLES) / name).string();
}

::testing::AssertionResult InstrumentTest::wakeUp(const std::string& key) {
  session->type(key);
  if (auto shown = waitForMessageAt(25, 5); !shown) return shown;
  if (session->columnOf(10, msg(4)) != 18)
    return ::testing::AssertionFailure() << "message 4 not at row 10, column 18\n" << session->screenDump();
  session->press(Key::Enter);
  return ::testing::AssertionSuccess();
}

// ASSERT_TRUE needs a void function, and a failure leaves only this one: the calling test runs on
// unless it checks for it.
void InstrumentTest::readThroughToDataOutputMenu(int idQuestions) {
  TerminalSession& s = *session;
  ASSERT_TRUE(s.waitForText(msg(175)));
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 7));  // all readings received
  ASSERT_TRUE(waitForMessageAt(25, 5));
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 71));
  EXPECT_EQ(s.columnOf(kTopRow, msg(70) + ":"), 5);
  s.press(Key::Enter);
  if (idQuestions == 2) {
    ASSERT_TRUE(waitForMessageAt(kPromptRow, 72));
    s.press(Key::Enter);
  }
  ASSERT_TRUE(s.waitUntil("the data output menu", [&] { return s.columnOf(6, msg(73)) > 0; }));
  ASSERT_TRUE(s.settle());  // the menu discards keys typed before it waits
}

::testing::AssertionResult InstrumentTest::waitForLiveValue(std::string& value) {
  TerminalSession& s = *session;
  return s.waitUntil("a reading in the frame", [&] {
    const std::string row = s.row(kPromptRow);
    // The text runs from the first digit to the next blank, so a sign before it is left out:
    // "-12.5 " gives "12.5".
    const size_t first = row.find_first_of("0123456789");
    if (first == std::string::npos) return false;
    const size_t end = row.find(' ', first);
    value = row.substr(first, end == std::string::npos ? std::string::npos : end - first);
    return true;
  });
}

std::string InstrumentTest::reported(const std::string& key) const {
  std::istringstream report(work.exists("qm7sim.report") ? work.read("qm7sim.report") : "");
  for (std::string line; std::getline(report, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  // Reached for a missing report as well, which is read as empty text. The "=" in the comparison
  // keeps a key from matching a longer one that begins with it.
  return "";
}

}  // namespace e2e

#include "platform/linux/linux_printer.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <optional>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/linux/child_process.h"
#include "platform/linux/signals.h"
#include "platform/linux/temporary_files.h"
#include "platform/termination.h"
#include "unit/config/error_number.h"
#include "unit/platform/host_directory.h"

namespace qm::host {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The processes whose parent is this one, ended ones not yet reaped included.
std::set<pid_t> OwnChildren() {
  std::set<pid_t> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream in(entry.path() / "stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t afterName = stat.rfind(')');  // the command name may hold blanks and brackets
    char state = 0;
    int parent = 0;
    if (afterName == std::string::npos || std::sscanf(stat.c_str() + afterName + 1, " %c %d", &state, &parent) != 2)
      continue;
    if (parent == getpid()) children.insert(std::stoi(name));
  }
  return children;
}

// The one child that `before` did not hold; -1 when there is not exactly one.
pid_t NewChild(const std::set<pid_t>& before) {
  std::set<pid_t> added;
  for (pid_t child : OwnChildren())
    if (!before.contains(child)) added.insert(child);
  return added.size() == 1 ? *added.begin() : -1;
}

// Whether `pid` has been reaped: it is no child of this process any more.
bool Reaped(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) < 0 && errno == ECHILD;
}

class LinuxPrinterTest : public test::HostDirectory {
 protected:
  LinuxPrinter printerFor(const std::string& target) {
    DeviceMap devices;
    devices.lpt[1] = target;
    return LinuxPrinter(devices);
  }
  std::string path(const std::string& name) const { return (root / name).string(); }
};

int ErrorOf(PrinterPort& printer, const std::string& port) {
  return testing::ErrorNumberOf([&] {
    printer.open(port);
    printer.write("page\f");
    printer.close();
  });
}

TEST_F(LinuxPrinterTest, AFileTargetCollectsEveryRun) {
  LinuxPrinter printer = printerFor("file:" + path("out.prn"));
  for (const char* run : {"first\r\n", "second\f"}) {
    printer.open("LPT1:");
    EXPECT_TRUE(printer.isOpen());
    printer.write(run);
    printer.close();
    EXPECT_FALSE(printer.isOpen());
  }
  EXPECT_EQ(content("out.prn"), "first\r\nsecond\f");
}

TEST_F(LinuxPrinterTest, ACommandTargetGetsTheStreamOnItsInput) {
  LinuxPrinter printer = printerFor("command:tee " + path("job.txt"));
  printer.open("lpt1");
  printer.write(std::string(200000, 'x'));  // more than a pipe holds at once
  printer.write("end");
  printer.close();
  EXPECT_EQ(content("job.txt"), std::string(200000, 'x') + "end");
}

TEST_F(LinuxPrinterTest, FailuresHaveTheirNumbers) {
  struct Case { std::string target; std::string port; int error; };
  const Case cases[] = {
      {"file:" + path("out.prn"), "PRN", 68},
      {"file:" + path("out.prn"), "LPT2:", 68},  // mapped to /dev/lp1, which is not there
      {path("no/such/device"), "LPT1:", 68},
      {"file:" + path("no/such/dir/out.prn"), "LPT1:", 68},
      {"command:", "LPT1:", 68},
      {"command:" + path("no-such-program"), "LPT1:", 68},
      {"command:false", "LPT1:", 25},  // the job program fails
      {"/dev/null", "LPT1:", 0},
  };
  for (const auto& c : cases) {
    LinuxPrinter printer = printerFor(c.target);
    EXPECT_EQ(ErrorOf(printer, c.port), c.error) << c.target << " " << c.port;
    EXPECT_FALSE(printer.isOpen());
  }
}

// A job that does not end when its input does: the close waits as long as a
// stalled write may, stops it (SIGKILL for one that ignores SIGTERM), reaps
// it and reports the device time-out.
TEST_F(LinuxPrinterTest, AJobThatDoesNotEndIsStoppedAtTheClose) {
  constexpr PrinterPatience kPatience{300ms, 200ms};
  put("stubborn.sh", "trap '' TERM\nexec sleep 1000\n");  // the ignored SIGTERM stays ignored in sleep
  const struct {
    const char* what;
    std::string target;
    Clock::duration least;
  } cases[] = {
      {"stopped by SIGTERM", "command:/bin/sleep 1000", kPatience.withoutProgress},
      {"stopped by SIGKILL", "command:/bin/sh " + path("stubborn.sh"), kPatience.withoutProgress + kPatience.stopGrace},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DeviceMap devices;
    devices.lpt[1] = c.target;
    LinuxPrinter printer(devices, kPatience);
    const auto before = OwnChildren();
    printer.open("LPT1:");
    printer.write("page\f");
    const pid_t job = NewChild(before);
    ASSERT_GT(job, 0);
    const auto start = Clock::now();
    std::optional<RunTimeError> error;
    try {
      printer.close();
    } catch (const RunTimeError& e) {
      error = e;
    }
    const auto took = Clock::now() - start;
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number, 24);
    EXPECT_EQ(error->detail.rfind("LPT1 = " + c.target + ": ", 0), 0u) << error->detail;
    EXPECT_GE(took, c.least);
    EXPECT_LT(took, kPatience.withoutProgress + kPatience.stopGrace + 2s);
    EXPECT_FALSE(printer.isOpen());
    EXPECT_TRUE(Reaped(job));
  }
}

// A termination signal during that wait ends it at once, the job stopped and
// reaped, whatever the patience left.
TEST(LinuxPrinterDeathTest, ASignalEndsTheWaitForAJob) {
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        DeviceMap devices;
        devices.lpt[1] = "command:/bin/sleep 1000";
        LinuxPrinter printer(devices);
        const auto before = OwnChildren();
        printer.open("LPT1:");
        const pid_t job = NewChild(before);
        int error = 0;
        StartChild({"sh", "-c", "sleep 0.2; kill -TERM $PPID"}, {}, error);
        const auto start = Clock::now();
        try {
          printer.close();
        } catch (const TerminationRequested& t) {
          const bool prompt = Clock::now() - start < 5s;
          _exit(prompt && t.signal == SIGTERM && job > 0 && Reaped(job) ? 3 : 4);
        }
        _exit(5);
      },
      ::testing::ExitedWithCode(3), "");
}

// At start-up the directories of the pdf: targets lose the temporary files of
// runs whose program has ended; a running program's stay, and a target of
// another kind is no directory of runs.
TEST_F(LinuxPrinterTest, TheStartSweepsThePdfDirectoriesOfEndedRuns) {
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  const std::string leftover = TemporaryName(ended, 0), running = TemporaryName(getpid(), 0);
  for (const char* dir : {"reports/", "more/", "out/"}) put(dir + leftover, "a run cut short");
  put("reports/" + running, "a run being printed");
  DeviceMap devices;
  devices.lpt[1] = "pdf:" + path("reports");
  devices.lpt[9] = "pdf:" + path("more");
  devices.lpt[2] = "file:" + path("out/PRINTER.OUT");
  devices.lpt[3] = "pdf:" + path("missing");
  LinuxPrinter(devices).removeLeftovers();
  EXPECT_FALSE(std::filesystem::exists(root / "reports" / leftover));
  EXPECT_FALSE(std::filesystem::exists(root / "more" / leftover));
  EXPECT_TRUE(std::filesystem::exists(root / "reports" / running));
  EXPECT_TRUE(std::filesystem::exists(root / "out" / leftover));
  EXPECT_FALSE(std::filesystem::exists(root / "missing"));  // swept, not made
}

}  // namespace
}  // namespace qm::host

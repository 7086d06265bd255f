// A printer or print command that hangs is reported after the patience and
// leaves nothing running. The patience is cut to a fraction of a second here.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>

#include "error_text.h"
#include "list_error.h"
#include "printer_output.h"
#include "run_program.h"

namespace rn55 {
namespace {

constexpr int kPatienceMs = 200;
// Each command below would hang this long; the report must come long before.
constexpr auto kWellBeforeTheHangEnds = std::chrono::seconds(5);
const std::string kShortList(4000, 'x');      // fits the pipe: the command holds it unread
const std::string kLongList(1 << 20, 'x');    // does not: the command takes nothing

TEST(PrinterPatience, AHangingPrintCommandIsReportedAndStopped) {
  const struct {
    const char* name;
    const char* script;
    const std::string& list;
    const char* message;
  } cases[] = {
      {"takes the list, never ends", "cat >/dev/null; exec sleep 10", kShortList,
       "print command /bin/sh: not responding (did not end within 200 milliseconds of getting the list)"},
      {"holds the list unread, never ends", "exec sleep 10", kShortList,
       "print command /bin/sh: not responding (did not end within 200 milliseconds of getting the list)"},
      {"takes the list, ignores the request to stop", "trap '' TERM; cat >/dev/null; exec sleep 10", kShortList,
       "print command /bin/sh: not responding (did not end within 200 milliseconds of getting the list)"},
      {"takes nothing, ignores the request to stop", "trap '' TERM; exec sleep 10", kLongList,
       "print command /bin/sh: not responding (took nothing for 200 milliseconds)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(test::ErrorText<ListError>([&] { SendToCommand({"/bin/sh", "-c", c.script}, c.list, kPatienceMs); }),
              c.message);
    EXPECT_LT(std::chrono::steady_clock::now() - start, kWellBeforeTheHangEnds);
    // Stopped and reaped: this process has no child left, running or ended.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
  }
}

TEST(PrinterPatience, ADeviceThatTakesNothingIsReported) {
  test::ScratchDirectory dir;
  const std::string device = dir.PathOf("lp0");
  ASSERT_EQ(mkfifo(device.c_str(), 0600), 0);
  // Open but never read, like a printer that is off line.
  const int reader = open(device.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(test::ErrorText<ListError>([&] { SendToDevice(device, kLongList, kPatienceMs); }),
            "printer " + device + ": not responding (took nothing for 200 milliseconds)");
  close(reader);
}

}  // namespace
}  // namespace rn55

// The host platform's process side: termination signals waking a pause, the
// speaker settings, and the shell.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "platform/fake/fake_platform.h"
#include "platform/linux/child_process.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/linux_shell.h"
#include "platform/linux/linux_speaker.h"
#include "platform/linux/signals.h"
#include "platform/termination.h"

namespace qm::host {
namespace {

using namespace std::chrono_literals;

// Exercises the host side in real processes: signals are raised inside death-test children, whose
// exit status carries the verdict back, while the speaker and shell run in the test process
// against counters. Code that ends the process has to run in such a child, so results there travel
// as exit codes and not as expectations. The speaker and shell tests pass in a counting callback
// or a fake display and check the counts afterwards.
TEST(TerminationDeathTest, SigtermEndsAPauseAtOnce) {
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        int presents = 0;
        LinuxClock clock([&] { ++presents; });
        int error = 0;
        StartChild({"sh", "-c", "sleep 0.2; kill -TERM $PPID"}, {}, error);
        const auto start = std::chrono::steady_clock::now();
        try {
          clock.sleepFor(20s);
        } catch (const TerminationRequested& t) {
          const bool prompt = std::chrono::steady_clock::now() - start < 10s;
          // Each outcome has its own code: 3 passes, 4 means the exception came late, with another
          // signal or without exactly one present, and 5 means the pause ended without throwing.
          _exit(prompt && presents == 1 && t.signal == SIGTERM ? 3 : 4);
        }
        _exit(5);
      },
      ::testing::ExitedWithCode(3), "");
}

// A crash cannot end the orderly way: its handler removes the temporary file
// being written before the signal goes on.
TEST(TerminationDeathTest, ACrashRemovesTheTemporaryFileBeingWritten) {
  // A writable array, because mkstemp replaces the X's in place.
  char path[] = "/tmp/qm-crash-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EXIT(
      {
        InstallSignalHandlers();
        NoteTemporaryFile(path);
        raise(SIGSEGV);
        _exit(0);
      },
      [](int status) { return status != 0; }, "");
  EXPECT_NE(access(path, F_OK), 0) << path << " is still there";
  unlink(path);
}

TEST(LinuxSpeaker, SoundSettings) {
  struct Case { DeviceMap::Sound sound; int frequency, duration; int bells; };
  const Case cases[] = {
      {DeviceMap::Sound::Bell, 880, 100, 1},
      {DeviceMap::Sound::Bell, 880, 0, 0},     // a zero duration is silence
      {DeviceMap::Sound::Off, 880, 100, 0},
      {DeviceMap::Sound::Console, 880, 100, 1},  // not a virtual console: the bell instead
  };
  for (const auto& c : cases) {
    int bells = 0;
    // A pipe is no console, which makes the Console case fall back to the bell callback.
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    LinuxSpeaker speaker(c.sound, [&] { ++bells; }, pipeFds[1]);
    speaker.tone(c.frequency, c.duration);
    EXPECT_EQ(bells, c.bells) << static_cast<int>(c.sound) << " " << c.duration;
    close(pipeFds[0]);
    close(pipeFds[1]);
  }
}

TEST(LinuxShell, GivesTheTerminalAwayAndTakesItBack) {
  const char* saved = std::getenv("SHELL");
  // Copied because the setenv below may invalidate the pointer getenv returned.
  const std::string savedShell = saved ? saved : "";
  // A shell that exits at once, so run() returns without input.
  setenv("SHELL", "/bin/true", 1);
  fake::FakeDisplay display;
  LinuxShell shell(display);
  shell.run();
  if (saved)
    setenv("SHELL", savedShell.c_str(), 1);
  else
    unsetenv("SHELL");
  EXPECT_EQ(display.suspends, 1);
  EXPECT_EQ(display.resumes, 1);
}

}  // namespace
}  // namespace qm::host

// Signals that end the program: it gives the terminal back first, whichever
// signal it is.
#include <signal.h>

#include "qmlink/qmlink_test.h"

namespace e2e {
namespace {

using SignalsTest = QmlinkTest;

TEST_F(SignalsTest, EndingSignalsEndTheOrderlyWay) {
  // SIGINT too: sent from outside it ends the program, though Ctrl-C typed is a key.
  for (int signal : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(strsignal(signal));
    auto& s = start();
    ASSERT_TRUE(startToMainMenu());
    ASSERT_EQ(kill(s.pid(), signal), 0);
    ASSERT_TRUE(s.waitForExit());
    EXPECT_EQ(s.exitStatus()->code, 128 + signal) << s.exitStatus()->describe();
    EXPECT_FALSE(s.altScreen()) << "the terminal's own screen is back";
    EXPECT_TRUE(s.cursor().visible);
  }
}

TEST_F(SignalsTest, ACrashStillGivesTheTerminalBack) {
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(s.altScreen());
  ASSERT_EQ(kill(s.pid(), SIGSEGV), 0);
  ASSERT_TRUE(s.waitForExit());
  // Ended by the signal, or by a sanitizer's report of it.
  const ExitStatus status = *s.exitStatus();
  EXPECT_TRUE(status.signal == SIGSEGV || status.code > 0) << status.describe();
  EXPECT_FALSE(s.altScreen());
  EXPECT_TRUE(s.cursor().visible);
}

}  // namespace
}  // namespace e2e

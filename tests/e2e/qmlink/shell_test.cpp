// The temporary exit to the user's shell (main menu key 7).
#include "qmlink/qmlink_test.h"

namespace e2e {
namespace {

using ShellTest = QmlinkTest;

TEST_F(ShellTest, RunsTheShellInANormalTerminalAndComesBackToTheMenu) {
  // The stand-in shell notes how it found the terminal and leaves at once.
  const auto marker = work / "SHELL_RAN";
  work.writeScript("fake-shell.sh",
                   "#!/bin/sh\n"
                   "if stty -a | grep -qE '(^| )-(icanon|echo)( |;|$)'; then mode=raw; else mode=cooked; fi\n"
                   "echo $mode > '" + marker.string() + "'\n");
  auto& s = start({{"SHELL", (work / "fake-shell.sh").string()}});
  ASSERT_TRUE(startToMainMenu());

  const int before = beeps();
  s.type("7");
  ASSERT_TRUE(waitForMessageAt(10, 226));
  for (int r : {1, 5, 8, 25}) EXPECT_TRUE(blankRow(r)) << "row " << r << ": the menu was cleared";
  EXPECT_TRUE(waitForBeeps(before + 1));

  ASSERT_TRUE(s.waitUntil("the shell to run", [&] { return work.exists("SHELL_RAN"); }));
  EXPECT_TRUE(waitForMainMenu());
  EXPECT_EQ(work.read("SHELL_RAN"), "cooked\n") << "the shell gets the terminal in its normal mode";
  EXPECT_TRUE(s.altScreen()) << "the program has taken the terminal back";
  EXPECT_TRUE(s.running());
}

TEST_F(ShellTest, KeysTypedDuringThePauseDoNotReachTheShell) {
  auto& s = start({{"SHELL", "/bin/sh"}, {"PS1", "qm-shell> "}});
  ASSERT_TRUE(startToMainMenu());

  s.type("7");
  ASSERT_TRUE(waitForMessageAt(10, 226));
  s.type("\r");  // during the pause, while the terminal is still the program's
  ASSERT_TRUE(s.waitForText("qm-shell> "));
  ASSERT_TRUE(s.settle());
  // A left-over Enter would make this line "\rexit", a command the shell does not know.
  s.type("exit\r");
  EXPECT_TRUE(waitForMainMenu());
  EXPECT_TRUE(s.running());
}

}  // namespace
}  // namespace e2e

// How a run of qmlink ends for the shell that started it: 0 when the operator
// ends it, 1 when the start-up could not go on, and no screen at all without
// a terminal.
#include <gtest/gtest.h>

#include <string>

#include "qmlink/qmlink_test.h"

namespace e2e {
namespace {

class ExitStatusTest : public QmlinkTest {
 protected:
  // A run under a shell that gives qmlink `redirections`, the terminal being
  // the session's; what it wrote to OUT and ERR.
  struct Redirected {
    std::string status, out, err;
  };
  Redirected runRedirected(const std::string& redirections) {
    SessionOptions options(work.path());
    options.args = {"-c", "exec '" + std::string(QMLINK_PATH) + "' " + redirections};
    TerminalSession shell("/bin/sh", options);
    if (!shell.waitForExit()) return {"still running", "", ""};
    return {shell.exitStatus()->describe(), work.read("OUT"), work.read("ERR")};
  }
};

TEST_F(ExitStatusTest, WithoutATerminalNothingIsDrawnAndStandardErrorSaysWhy) {
  struct Case {
    const char* redirections;
    const char* line;
  };
  const Case cases[] = {
      {"</dev/null >OUT 2>ERR", "qmlink: standard input is not a terminal\n"},
      {">OUT 2>ERR", "qmlink: standard output is not a terminal\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.redirections);
    const Redirected run = runRedirected(c.redirections);
    EXPECT_EQ(run.status, "exit code 1");
    EXPECT_EQ(run.err, c.line);
    EXPECT_EQ(run.out, "") << "no screen codes on standard output";
  }
}

TEST_F(ExitStatusTest, AStartUpFailureEndsWithOneAndTheOperatorsEndWithZero) {
  work.setDeviceMapLine("LPT1", "pfd:REPORTS");
  auto& s = start();
  ASSERT_TRUE(s.waitForText("LPT1: the printer kind \"pfd:\" is unknown."));
  ASSERT_TRUE(s.waitForText("Press any key to continue."));
  s.type("x");
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitStatus()->describe(), "exit code 1");

  work.setDeviceMapLine("LPT1", "file:PRINTER.OUT");
  start();
  ASSERT_TRUE(startToMainMenu());
  session->type("8");
  ASSERT_TRUE(session->waitForTextOnRow(25, msg(179)));
  session->type("y");
  ASSERT_TRUE(session->waitForExit());
  EXPECT_EQ(session->exitStatus()->describe(), "exit code 0");
}

}  // namespace
}  // namespace e2e

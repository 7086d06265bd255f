#pragma once
// A program running in a pseudo-terminal whose output is shown by a terminal
// emulator. Tests type keys, wait for the screen to show something and read
// cells. Reads see the screen as of the last wait; every wait blocks in poll()
// with a deadline. The waits return an AssertionResult that carries a dump of
// the screen, so `ASSERT_TRUE(s.waitForText("..."))` shows what was there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "harness/child_process.h"
#include "harness/pty.h"
#include "harness/virtual_terminal.h"

namespace e2e {

using namespace std::chrono_literals;
using Timeout = std::chrono::milliseconds;

// Generous: CI machines and the sanitizer build are slow.
constexpr Timeout kDefaultTimeout = 10s;

struct SessionOptions {
  explicit SessionOptions(std::filesystem::path workDir) : cwd(std::move(workDir)) {}
  std::filesystem::path cwd;      // also HOME
  std::vector<std::string> args;  // after the program name
  Environment env;                // added to (and overriding) the base environment
  int rows = 25, cols = 80;
  std::string term = "xterm-256color";
};

class TerminalSession {
 public:
  TerminalSession(const std::string& program, const SessionOptions& options);
  ~TerminalSession();

  // Input. `type` sends text as typed (UTF-8), `press` a named key.
  void type(std::string_view text);
  void press(Key key, int times = 1);
  // The window resized as a user would: the program is told by SIGWINCH.
  void resize(int rows, int cols);

  // Waiting.
  ::testing::AssertionResult waitForText(std::string_view text, Timeout timeout = kDefaultTimeout);
  ::testing::AssertionResult waitForTextOnRow(int row, std::string_view text, Timeout timeout = kDefaultTimeout);
  ::testing::AssertionResult waitForBells(int count, Timeout timeout = kDefaultTimeout);
  ::testing::AssertionResult waitUntil(std::string_view what, const std::function<bool()>& done,
                                       Timeout timeout = kDefaultTimeout);
  // Waits until the program has written nothing for `quiet`: the screen is
  // complete and the program waits for input.
  ::testing::AssertionResult settle(Timeout quiet = 200ms, Timeout timeout = kDefaultTimeout);
  ::testing::AssertionResult waitForExit(Timeout timeout = kDefaultTimeout);
  // Lets `time` go by (between keys typed at a person's pace), taking in what
  // the program writes meanwhile.
  void pass(Timeout time);

  // The screen (rows and columns 1-based).
  std::string row(int r) const;                    // the whole row as UTF-8
  std::string text(int r, int c, int count) const;  // `count` cells from (r, c)
  // Column where `needle` starts on row r, 0 when it is not there.
  int columnOf(int r, std::string_view needle) const;
  std::vector<std::string> rows() const;  // every row, for comparing snapshots
  Cell cell(int r, int c) const { return term_.cell(r, c); }
  Cursor cursor() const { return term_.cursor(); }
  int bells() const { return term_.bells(); }
  int screenRows() const { return term_.rows(); }
  int screenCols() const { return term_.cols(); }
  // Whether the alternate screen is on now / was ever switched on: after a
  // clean end it is off again and the cursor visible.
  bool altScreen() const { return term_.altScreen(); }
  bool altScreenUsed() const { return term_.altScreenUsed(); }

  bool running();
  std::optional<ExitStatus> exitStatus() { return process_->wait(0ms); }
  int pid() const { return process_->pid(); }

  // The screen as text with row numbers, cursor and state: for failure messages.
  std::string screenDump() const;

 private:
  // Feeds what the program wrote within `timeout` to the emulator; false once
  // the program has closed the terminal.
  bool pump(Timeout timeout);
  ::testing::AssertionResult failure(std::string_view what) const;

  Pty pty_;
  VirtualTerminal term_;
  std::unique_ptr<ChildProcess> process_;
  bool closed_ = false;
};

}  // namespace e2e

/*
 * Connects a program on a pseudo-terminal with a terminal emulator and lets a test wait on the
 * resulting screen. Output travels from the pty through pump() or settle() into the emulator; key
 * codes and query answers come back through the emulator's reply callback into the pty. The screen
 * advances only while one of the waiting methods runs, since there is no background reader.
 * closed_ records that the terminal has reached end of file, after which pump() reads no more.
 */
#include "harness/terminal_session.h"

#include <poll.h>

#include <algorithm>
#include <iostream>
#include <sstream>

#include "harness/cp437.h"

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at zero because poll() takes a negative timeout as "wait forever".
Timeout remaining(Clock::time_point deadline) {
  return std::max(Timeout(0), std::chrono::duration_cast<Timeout>(deadline - Clock::now()));
}

std::string encode(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) out += utf8(c);
  return out;
}

}  // namespace

// The reply callback writes to pty_, so pty_ must be declared, and thereby constructed, before
// term_. The process starts last, when both ends are ready for it.
TerminalSession::TerminalSession(const std::string& program, const SessionOptions& options)
    : pty_(options.rows, options.cols),
      term_(options.rows, options.cols, [this](std::string_view reply) {
        // Called from inside the emulator: a program that has gone simply gets nothing.
        try {
          pty_.write(reply, kDefaultTimeout);
        } catch (const std::exception&) {
        }
      }) {
  Environment env = baseEnvironment(options.cwd);
  env["TERM"] = options.term;
  // Applied last, so a test can override the base variables and even TERM.
  for (const auto& [name, value] : options.env) env[name] = value;
  process_ = std::make_unique<ChildProcess>(
      ProcessSpec{program, options.args, options.cwd, env, pty_.slave()});
  // The program has its own slave by now. Keeping this copy open would hide the end of file that
  // closed_ and waitForExit() depend on.
  pty_.closeSlave();
}

TerminalSession::~TerminalSession() {
  // The members are still alive in the destructor body, so the dump can query the screen and the
  // process before the process is killed.
  if (::testing::Test::HasFailure()) std::cerr << "last screen of pid " << pid() << ":\n" << screenDump();
}

void TerminalSession::type(std::string_view text) { pty_.write(text, kDefaultTimeout); }

void TerminalSession::resize(int rows, int cols) {
  // The emulator changes size first, so whatever the program redraws on SIGWINCH is fed to a
  // screen that already has the new size.
  term_.resize(rows, cols);
  pty_.resize(rows, cols);
}

void TerminalSession::press(Key key, int times) {
  // The emulator encodes the key and its reply callback sends it, unlike type(), which writes
  // straight to the pty.
  for (int i = 0; i < times; ++i) term_.press(key);
}

bool TerminalSession::pump(Timeout timeout) {
  if (closed_) return false;
  std::string output;
  const bool open = pty_.read(output, timeout);
  // Output is fed before closed_ is set, so the program's last words still reach the screen.
  if (!output.empty()) term_.feed(output);
  closed_ = !open;
  return open;
}

::testing::AssertionResult TerminalSession::waitUntil(std::string_view what, const std::function<bool()>& done,
                                                      Timeout timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    // Checked before any reading, so a condition that already holds succeeds at once, even with a
    // zero timeout.
    if (done()) return ::testing::AssertionSuccess();
    const Timeout left = remaining(deadline);
    if (left.count() == 0) return failure(std::string("timed out waiting for ") + std::string(what));
    // Short slices make done() run again at least about every 100 ms even if the program is
    // silent, which matters for conditions that do not depend on the screen. With 250 ms left and
    // no output the waits are 100, 100 and 50 ms.
    if (!pump(std::min(left, Timeout(100)))) {
      // Nothing more can arrive; the check gets one last look.
      if (done()) return ::testing::AssertionSuccess();
      return failure(std::string("program closed its terminal while waiting for ") + std::string(what));
    }
  }
}

::testing::AssertionResult TerminalSession::waitForText(std::string_view text, Timeout timeout) {
  return waitUntil("\"" + std::string(text) + "\" on the screen", [&] {
    for (int r = 1; r <= term_.rows(); ++r)
      if (columnOf(r, text) > 0) return true;
    return false;
  }, timeout);
}

::testing::AssertionResult TerminalSession::waitForTextOnRow(int r, std::string_view text, Timeout timeout) {
  return waitUntil("\"" + std::string(text) + "\" on row " + std::to_string(r),
                   [&] { return columnOf(r, text) > 0; }, timeout);
}

::testing::AssertionResult TerminalSession::waitForBells(int count, Timeout timeout) {
  // The count is the total since the session began, so waiting for one more bell takes bells() +
  // 1.
  return waitUntil(std::to_string(count) + " bells", [&] { return term_.bells() >= count; }, timeout);
}

::testing::AssertionResult TerminalSession::settle(Timeout quiet, Timeout timeout) {
  const auto deadline = Clock::now() + timeout;
  while (remaining(deadline).count() > 0) {
    std::string output;
    // Each piece of output starts a new quiet period: with 200 ms of quiet and output at 0, 150
    // and 300 ms, this succeeds at about 500 ms. A closed terminal yields no output and so counts
    // as settled.
    const bool open = pty_.read(output, std::min(quiet, remaining(deadline)));
    if (!output.empty()) term_.feed(output);
    if (!open) closed_ = true;
    if (output.empty()) return ::testing::AssertionSuccess();
  }
  return failure("the screen to settle");
}

::testing::AssertionResult TerminalSession::waitForExit(Timeout timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!closed_ && remaining(deadline).count() > 0) pump(std::min(remaining(deadline), Timeout(100)));
  if (process_->wait(remaining(deadline))) return ::testing::AssertionSuccess();
  return failure("the program to end");
}

void TerminalSession::pass(Timeout time) {
  const auto deadline = Clock::now() + time;
  // pump() returns as soon as output arrives, hence the loop. A closed terminal ends the pause
  // early.
  while (remaining(deadline).count() > 0 && pump(remaining(deadline))) {
  }
}

bool TerminalSession::running() { return process_->running(); }

std::string TerminalSession::row(int r) const { return encode(term_.rowText(r)); }

std::string TerminalSession::text(int r, int c, int count) const {
  const std::u32string line = term_.rowText(r);
  // A start column off the screen gives an empty string, and a count past the edge is cut: on 80
  // columns, 10 cells from column 78 give 3.
  if (c < 1 || c > static_cast<int>(line.size())) return {};
  return encode(std::u32string_view(line).substr(static_cast<size_t>(c - 1), static_cast<size_t>(count)));
}

int TerminalSession::columnOf(int r, std::string_view needle) const {
  // Searching code points rather than UTF-8 bytes makes the index match the column, as rowText()
  // holds one code point per cell. Index 0 becomes column 1, leaving 0 free for "not found".
  const size_t at = term_.rowText(r).find(decodeUtf8(needle));
  return at == std::u32string::npos ? 0 : static_cast<int>(at) + 1;
}

std::vector<std::string> TerminalSession::rows() const {
  std::vector<std::string> all;
  for (int r = 1; r <= term_.rows(); ++r) all.push_back(row(r));
  return all;
}

std::string TerminalSession::screenDump() const {
  std::ostringstream out;
  const Cursor c = term_.cursor();
  out << "screen " << term_.cols() << "x" << term_.rows() << ", cursor row " << c.row << " col " << c.col
      << (c.visible ? " visible" : " hidden") << ", alternate screen " << (term_.altScreen() ? "on" : "off")
      << ", bells " << term_.bells() << (closed_ ? ", terminal closed" : "");
  if (const auto status = process_->wait(0ms)) out << ", program ended: " << status->describe();
  out << "\n    ";
  // A ruler with the tens digit above every tenth column: 20 shows 2, 100 shows 0. The four
  // leading spaces match the row number and bar below.
  for (int col = 1; col <= term_.cols(); ++col) out << (col % 10 == 0 ? char('0' + col / 10 % 10) : ' ');
  out << "\n";
  for (int r = 1; r <= term_.rows(); ++r) out << (r < 10 ? "  " : " ") << r << "|" << row(r) << "|\n";
  return out.str();
}

::testing::AssertionResult TerminalSession::failure(std::string_view what) const {
  return ::testing::AssertionFailure() << what << "\n" << screenDump();
}

}  // namespace e2e

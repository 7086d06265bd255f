// The moving-window analysis stopped with the stop key while it computes:
// the output menu comes back at once and nothing is reported.
#include <string>

#include "qmlink/analysis_test.h"
#include "qmlink/write_hold.h"

namespace e2e {
namespace {

using WindowStopTest = AnalysisTest;

// The longest piece of a text without a blank: what a terminal write of the
// text surely holds whole.
std::string longestWord(const std::string& text) {
  std::string longest, word;
  for (char c : text + " ") {
    if (c != ' ') {
      word += c;
      continue;
    }
    if (word.size() > longest.size()) longest = word;
    word.clear();
  }
  return longest;
}

// The windows of 3000 readings take well under a millisecond: the stop key
// can only be typed at a known moment, with the program held at its drawing
// of message 83. It has dropped the keys typed before by then, and goes
// straight on with the windows once it is let go.
TEST_F(WindowStopTest, TheStopKeyDuringTheComputationGivesTheMenuAndNoReport) {
  KnownDataSet d;
  for (int i = 0; i < 3000; ++i) d.readings.push_back(i * 37 % 201);
  loadDataSet("LARGE", d);
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_TRUE(toScreenOutput());
  TerminalSession& s = *session;
  s.type("4");
  ASSERT_TRUE(answerWindowLength(10));
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 119));
  s.type("0");
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 120));
  {
    WriteHold hold(s.pid());
    if (!hold.tracingAllowed()) GTEST_SKIP() << "this host does not let a test trace its child";
    s.type("9:0:0");
    s.press(Key::Enter);
    ASSERT_TRUE(hold.untilWriteOf(longestWord(msg(83)), kDefaultTimeout));
    s.type("s");
    ASSERT_TRUE(waitForTypedInput(s.pid(), kDefaultTimeout));
  }
  // Stopped: no report and so no Enter question.
  EXPECT_TRUE(waitForMenu(85));
}

}  // namespace
}  // namespace e2e

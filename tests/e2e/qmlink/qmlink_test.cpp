/*
 * Runs the program in a terminal session and judges it by the screen it draws: its texts, their
 * places and their colours. SetUp comes first and loads the text file; start() must follow before
 * a wait or a colour check, as these go through the session it creates. The waits look for known
 * texts and then let the screen settle, so that a test's next key meets a finished screen.
 */
#include "qmlink/qmlink_test.h"

#include <algorithm>
#include <cmath>

#include "harness/cp437.h"

namespace e2e {
namespace {

// The program's screen with the usual setup.
constexpr int kPromptRow = 10;
constexpr int kBottomRow = 25;
constexpr int kCentreColumn = 40;

// ProgramSetup items holding colours.
constexpr int kNormalColour = 5, kHighlightColour = 6, kAccentColour = 7, kReverseColour = 8,
              kBackgroundColour = 9;

}  // namespace

// PC colours have blue in bit 0 and red in bit 2, terminal colours the reverse; the bright bit
// stays. Light red 12 is low part 4, which gives 1, plus 8: 9.
int terminalColour(int pc) {
  static constexpr int kLow[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kLow[pc & 7] + (pc & 8);
}

// Halves go to the even neighbour in the default rounding mode: 20.5 gives 20, 21.5 gives 22.
int nearestEven(double x) { return static_cast<int>(std::nearbyint(x)); }

MenuGeometry menuGeometry(int longestText) {
  const int width = longestText + 14;
  // A longest text of 25 gives width 39 and 40 - 19.5 = 20.5, so 20.
  return {width, nearestEven(kCentreColumn - width / 2.0)};
}

void QmlinkTest::SetUp() {
  const auto missing = WorkDir::missingInstallFiles();
  if (!missing.empty()) {
    std::string names;
    for (const auto& m : missing) names += " " + m;
    // The skip returns from here with texts_ unfilled; a derived SetUp has to test IsSkipped()
    // before it goes on.
    GTEST_SKIP() << "installation files not in " << QM_INSTALL_DIR << " yet:" << names;
  }
  texts_.emplace(work / "QM7ENG.TXT");
}

TerminalSession& QmlinkTest::start(const Environment& env) {
  SessionOptions options(work.path());
  options.env = env;
  // The new session starts before an earlier one is destroyed, so reset session first where two
  // must not overlap.
  session = std::make_unique<TerminalSession>(QMLINK_PATH, options);
  return *session;
}

Colours QmlinkTest::inverse() const {
  return {terminalColour(setupNumber(kBackgroundColour)), terminalColour(setupNumber(kReverseColour))};
}
Colours QmlinkTest::normal() const {
  return {terminalColour(setupNumber(kNormalColour)), terminalColour(setupNumber(kBackgroundColour))};
}
Colours QmlinkTest::highlight() const {
  return {terminalColour(setupNumber(kHighlightColour)), terminalColour(setupNumber(kBackgroundColour))};
}
Colours QmlinkTest::accent() const {
  return {terminalColour(setupNumber(kAccentColour)), terminalColour(setupNumber(kBackgroundColour))};
}

::testing::AssertionResult QmlinkTest::shownIn(int r, int from, int to, Colours colours) const {
  // Both end columns are included; the first wrong cell ends the check.
  for (int c = from; c <= to; ++c) {
    const Cell cell = session->cell(r, c);
    const Colours shown{cell.shownFg(), cell.shownBg()};
    if (shown != colours)
      return ::testing::AssertionFailure()
             << "row " << r << " column " << c << " ('" << utf8(cell.ch) << "') is colour " << shown.fg << " on "
             << shown.bg << ", expected " << colours.fg << " on " << colours.bg << "\n"
             << session->screenDump();
  }
  return ::testing::AssertionSuccess();
}

std::string QmlinkTest::textAt(int r, int c, const std::string& expected) const {
  // Counted in characters, not UTF-8 bytes, because each screen cell holds one character.
  return session->text(r, c, static_cast<int>(decodeUtf8(expected).size()));
}

bool QmlinkTest::blankRow(int r) const { return session->row(r).find_first_not_of(' ') == std::string::npos; }

::testing::AssertionResult QmlinkTest::waitForMainMenu() {
  auto drawn = session->waitUntil("the main menu", [&] {
    return session->columnOf(6, msg(23)) > 0 && session->columnOf(17, msg(150)) > 0 &&
           textAt(kBottomRow, 1, msg(12)) == msg(12);
  });
  if (!drawn) return drawn;
  return session->settle();
}

::testing::AssertionResult QmlinkTest::waitForMessageAt(int r, int n) {
  auto shown = session->waitUntil("message " + std::to_string(n) + " at the start of row " + std::to_string(r),
                                  [&] { return textAt(r, 1, msg(n)) == msg(n); });
  if (!shown) return shown;
  return session->settle();
}

::testing::AssertionResult QmlinkTest::startToMainMenu() {
  for (int question : {17, 18, 21}) {
    if (auto shown = waitForMessageAt(kPromptRow, question); !shown) return shown;
    session->press(Key::Enter);
  }
  return waitForMainMenu();
}

}  // namespace e2e

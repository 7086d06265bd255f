#pragma once
// What every qmlink end-to-end test shares: a working directory with the
// installation, the English texts, the program in a terminal, the way to the
// main menu, and the screen geometry and colours the program must produce.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "harness/item_file.h"
#include "harness/terminal_session.h"
#include "harness/work_dir.h"

namespace e2e {

// The terminal colours (fg, bg) of a colour mode, from the SETUP.PGM colours.
struct Colours {
  int fg, bg;
  bool operator==(const Colours&) const = default;
};
// The terminal's palette index of a PC colour (PC 1 is blue, the terminal's 4).
int terminalColour(int pcColour);

class QmlinkTest : public ::testing::Test {
 protected:
  static constexpr int kBellsPerBeep = 2;

  // Skips when the installation files are not there yet; reads the texts.
  void SetUp() override;

  // Starts qmlink in the work directory.
  TerminalSession& start(const Environment& env = {});

  // Message n of QM7ENG.TXT as the screen shows it, and its length.
  std::string msg(int n) const { return (*texts_)(n); }
  int len(int n) const { return texts_->length(n); }

  // Colour modes of the program (inverse bar, normal, highlight, accent).
  Colours inverse() const;
  Colours normal() const;
  Colours highlight() const;
  Colours accent() const;
  // Every cell of row r from column `from` to `to` is shown in `colours`.
  ::testing::AssertionResult shownIn(int r, int from, int to, Colours colours) const;

  // The row as far as the text `expected` is long, from column c.
  std::string textAt(int r, int c, const std::string& expected) const;
  // Whether row r holds only blanks.
  bool blankRow(int r) const;

  // A Beep rings the terminal bell once for each of its two tones.
  int beeps() const { return session->bells() / kBellsPerBeep; }
  ::testing::AssertionResult waitForBeeps(int count) { return session->waitForBells(count * kBellsPerBeep); }

  // Waits until row r starts with message n and the program has finished
  // drawing (a row is read only whole).
  ::testing::AssertionResult waitForMessageAt(int r, int n);

  // Answers the date, time and identification questions with Enter and waits
  // for the main menu.
  ::testing::AssertionResult startToMainMenu();
  // Waits until the main menu is drawn and the program waits for its key.
  ::testing::AssertionResult waitForMainMenu();

  WorkDir work;
  std::unique_ptr<TerminalSession> session;

 private:
  int setupNumber(int item) const { return std::stoi(work.item("SETUP.PGM", item)); }
  std::optional<LanguageFile> texts_;
};

// Where the program draws a menu: width and first column of band and frame.
struct MenuGeometry {
  int width, left;
};
// Nearest whole number, a half going to the even neighbour.
int nearestEven(double x);
MenuGeometry menuGeometry(int longestText);

}  // namespace e2e

#pragma once
// A fresh program on the platform fakes, with every message n reading "M<n>"
// unless a test sets its own text.
#include <string>

#include "config/setup_files.h"
#include "platform/fake/fake_platform.h"
#include "program.h"

namespace qm::test {

struct ProgramFixture {
  ProgramFixture() {
    for (int n = 0; n < kMessageCapacity; ++n) p.messages.entries[n] = "M" + std::to_string(n);
    p.layout = ComputeLayout(p.setup);
  }
  // The text of a screen row without its trailing blanks.
  std::string row(int r) const {
    std::string text = p.screen.rowText(r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // The same for the screen as the operator last saw it (at the last key wait or pause).
  std::string shownRow(int r) const {
    std::string text = os.display.shown.rowText(r);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  int beeps() const { return static_cast<int>(os.speaker.tones.size()) / 2; }

  fake::FakePlatform os;
  Program p{os.platform};
};

}  // namespace qm::test

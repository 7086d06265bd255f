// The menus of every shipped language file, drawn by the program on the
// screen of the first-run setup and read back off it: the band and the frame
// on the screen and one above the other, every text inside them, nothing
// drawn anywhere else. A language file for a new language is checked here as
// soon as it lies in install/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/language_items.h"
#include "config/setup_files.h"
#include "install/install_dir.h"
#include "support/program_fixture.h"
#include "ui/console.h"
#include "ui/menu_drawing.h"

namespace qm {
namespace {

constexpr char kTopLeft = '\xC9', kHorizontal = '\xCD', kTopRight = '\xBB', kVertical = '\xBA',
               kBottomLeft = '\xC8', kBottomRight = '\xBC';

struct MenuTexts {
  const char* name;
  int first, last, extra;
};

constexpr MenuTexts kMenus[] = {
    {"main", 23, 30, 150},
    {"setup", 31, 39, 94},
    {"data output", 73, 77, 0},
    {"output actions", 85, 94, 0},
    {"output actions while printing", 85, 94, 163},
};

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The program as a first run starts it, with the texts of one language file.
struct LanguageScreen : test::ProgramFixture {
  explicit LanguageScreen(const std::string& languageFile) {
    int check = 0;
    ParseProgramSetup(test::Installed("SETUP.PGM"), p.setup, check);
    p.layout = ComputeLayout(p.setup);
    p.screen.resize(p.setup.screenRows, p.setup.screenWidth);
    p.messages = MessageTable{};
    ReadLanguageItems(test::Installed(languageFile), p.messages);
    SetColour(p, kNormal);
    ClearScreen(p);
  }

  // Columns `from` to `to` of a row.
  std::string text(int row, int from, int to) const {
    return p.screen.rowText(row).substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1));
  }
  bool inverse(int row, int col) const { return p.screen.at(row, col).bg == (p.setup.reverseColour & 7); }
  // First and last column of a row's inverse cells when they are one piece, else {0, 0}.
  std::pair<int, int> inverseRun(int row) const {
    int first = 0, last = 0;
    for (int c = 1; c <= p.screen.cols(); ++c) {
      if (!inverse(row, c)) continue;
      if (last && last != c - 1) return {0, 0};
      if (!first) first = c;
      last = c;
    }
    return {first, last};
  }

  // What is wrong with the menu on the screen; empty when it looks right.
  std::vector<std::string> faults(const MenuTexts& m) const {
    std::vector<std::string> out;
    auto at = [](int row) { return "row " + std::to_string(row) + ": "; };
    const int top = p.layout.topRow;

    // The band: three rows of inverse cells over the same columns.
    const auto [left, right] = inverseRun(top);
    if (!left) return {at(top) + "no band in one piece"};
    for (int r = top + 1; r <= top + 2; ++r)
      if (inverseRun(r) != std::pair{left, right}) out.push_back(at(r) + "the band is not under the row above");
    const std::string title = Trimmed(p.message(m.first));
    const std::string band = text(top + 1, left, right);
    if (title.empty() || Trimmed(band) != title) {
      out.push_back(at(top + 1) + "the title is not inside the band");
    } else {
      const int before = static_cast<int>(band.find_first_not_of(' '));
      const int after = static_cast<int>(band.size() - 1 - band.find_last_not_of(' '));
      if (std::abs(before - after) > 1) out.push_back(at(top + 1) + "the title is not centred in the band");
    }

    // The frame below it, as wide as the band: an empty row, the items, an empty row.
    std::vector<std::string> inside = {""};
    for (int i = 1; i <= m.last - m.first; ++i)
      inside.push_back(Trimmed("[ " + std::to_string(i) + " ]  " + p.message(m.first + i)));
    if (m.extra) {
      const int n = m.last - m.first + 1;
      inside.push_back(Trimmed("[ " + std::to_string(n == 10 ? 0 : n) + " ]  " + p.message(m.extra)));
    }
    inside.push_back("");
    const int frameTop = top + 3;
    const int frameBottom = frameTop + static_cast<int>(inside.size()) + 1;
    const std::string line(static_cast<size_t>(right - left - 1), kHorizontal);
    if (text(frameTop, left, right) != kTopLeft + line + kTopRight)
      out.push_back(at(frameTop) + "the top of the frame is not under the band");
    if (text(frameBottom, left, right) != kBottomLeft + line + kBottomRight)
      out.push_back(at(frameBottom) + "the bottom of the frame is not under the band");
    int itemColumn = 0;
    for (int r = frameTop + 1; r < frameBottom; ++r) {
      const std::string& expected = inside[static_cast<size_t>(r - frameTop - 1)];
      const std::string inner = text(r, left + 1, right - 1);
      if (p.screen.at(r, left).ch != static_cast<unsigned char>(kVertical) ||
          p.screen.at(r, right).ch != static_cast<unsigned char>(kVertical)) {
        out.push_back(at(r) + "a side of the frame is missing: \"" + text(r, left, right) + "\"");
      } else if (Trimmed(inner) != expected) {
        out.push_back(at(r) + "\"" + inner + "\" instead of \"" + expected + "\"");
      } else if (!expected.empty()) {
        const int column = left + 1 + static_cast<int>(inner.find('['));
        if (itemColumn && column != itemColumn) out.push_back(at(r) + "the item is not under the one above");
        itemColumn = column;
      }
    }
    if (frameBottom >= p.layout.bottomRow) out.push_back(at(frameBottom) + "the frame reaches the prompt row");

    // Nothing else on the screen but the prompt on the bottom row.
    for (int r = 1; r <= p.screen.rows(); ++r) {
      if (r == p.layout.bottomRow) {
        if (Trimmed(p.screen.rowText(r)) != Trimmed(p.message(12))) out.push_back(at(r) + "not the prompt alone");
        continue;
      }
      const bool menuRow = r >= top && r <= frameBottom;
      for (int c = 1; c <= p.screen.cols(); ++c) {
        if (menuRow && c >= left && c <= right) continue;
        if (p.screen.at(r, c).ch != ' ' || inverse(r, c)) {
          out.push_back(at(r) + "drawn outside the menu in column " + std::to_string(c));
          break;
        }
      }
    }
    return out;
  }

  std::string screenDump() const {
    std::string dump;
    for (int r = 1; r <= p.screen.rows(); ++r) dump += "|" + p.screen.rowText(r) + "|\n";
    return dump;
  }
};

TEST(InstallFiles, EveryMenuOfEveryLanguageIsDrawnWholeInsideTheScreen) {
  const std::vector<std::string> files = test::InstalledLanguageFiles();
  ASSERT_NE(std::find(files.begin(), files.end(), "QM7ENG.TXT"), files.end());
  for (const std::string& file : files) {
    for (const MenuTexts& m : kMenus) {
      SCOPED_TRACE(file + ", " + m.name + " menu");
      LanguageScreen f(file);
      ASSERT_NE(f.p.setup.reverseColour & 7, f.p.setup.backgroundColour & 7) << "the band would not show";
      DrawMenu(f.p, m.first, m.last, m.extra);
      std::string report;
      for (const std::string& fault : f.faults(m)) report += fault + "\n";
      EXPECT_TRUE(report.empty()) << report << f.screenDump();
    }
  }
}

}  // namespace
}  // namespace qm

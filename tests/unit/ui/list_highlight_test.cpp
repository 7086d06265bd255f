#include "ui/list_highlight.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/program_fixture.h"
#include "ui/field_entry.h"
#include "ui/line_editor.h"

namespace qm {
namespace {

using test::ProgramFixture;

// Names in rows as a file list draws them: `perLine` names a line, 18 columns apart.
std::vector<ListChoice> Grid(int names, int perLine) {
  std::vector<ListChoice> choices;
  for (int i = 0; i < names; ++i)
    choices.push_back({i / perLine, 1 + i % perLine * 18, 12, "N" + std::to_string(i)});
  return choices;
}

size_t After(const std::vector<ListChoice>& choices, size_t from, char scan, int pageLines = 3) {
  return ChoiceAfterKey(choices, from, scan, pageLines);
}

// Ten names, four to a line: 0-3, 4-7, 8-9.
TEST(ChoiceAfterKey, LeftAndRightGoANameAlongTheRowsAndStayAtTheEnds) {
  const auto grid = Grid(10, 4);
  EXPECT_EQ(After(grid, 1, 'M'), 2u);
  EXPECT_EQ(After(grid, 3, 'M'), 4u);  // on to the next row
  EXPECT_EQ(After(grid, 4, 'K'), 3u);
  EXPECT_EQ(After(grid, 0, 'K'), 0u);
  EXPECT_EQ(After(grid, 9, 'M'), 9u);
}

TEST(ChoiceAfterKey, UpAndDownGoARowInTheSameColumn) {
  const auto grid = Grid(10, 4);
  EXPECT_EQ(After(grid, 1, 'P'), 5u);
  EXPECT_EQ(After(grid, 5, 'P'), 9u);
  EXPECT_EQ(After(grid, 6, 'P'), 9u);  // the short last row: the name before the column
  EXPECT_EQ(After(grid, 9, 'P'), 9u);  // at the bottom it stays
  EXPECT_EQ(After(grid, 9, 'H'), 5u);
  EXPECT_EQ(After(grid, 2, 'H'), 2u);  // at the top it stays
}

TEST(ChoiceAfterKey, ThePageKeysGoAScreenfulAndHomeAndEndToTheEnds) {
  const auto grid = Grid(40, 4);  // ten rows
  EXPECT_EQ(After(grid, 1, 'Q', 3), 13u);
  EXPECT_EQ(After(grid, 33, 'Q', 3), 37u);  // no more than the last row
  EXPECT_EQ(After(grid, 37, 'Q', 3), 37u);
  EXPECT_EQ(After(grid, 38, 'I', 3), 26u);
  EXPECT_EQ(After(grid, 6, 'I', 3), 2u);  // no more than the first row
  EXPECT_EQ(After(grid, 17, 'G'), 0u);
  EXPECT_EQ(After(grid, 17, 'O'), 39u);
  EXPECT_EQ(After(grid, 17, 'X'), 17u);  // no moving key
}

// The names of a listing with a directory and a long name: rows that are not
// 18 columns to a name, and a row of directories alone.
TEST(ChoiceAfterKey, RowsOfOtherWidthsAndRowsWithoutNames) {
  const std::vector<ListChoice> list = {
      {0, 1, 12, "A"}, {0, 19, 18, "LONGFILENAME12"}, {0, 43, 12, "B"}, {0, 61, 12, "C"},  // line 0
      {1, 1, 12, "D"}, {1, 19, 12, "E"}, {1, 37, 12, "F"},                                // line 1
      {3, 19, 12, "G"},  // line 2 holds directories only
  };
  EXPECT_EQ(After(list, 2, 'P'), 6u);  // column 43: the nearest before it below, at 37
  EXPECT_EQ(After(list, 3, 'P'), 6u);  // column 61 too
  EXPECT_EQ(After(list, 6, 'H'), 1u);  // column 37: the long name at 19
  EXPECT_EQ(After(list, 6, 'P'), 7u);  // past the row of directories
  EXPECT_EQ(After(list, 4, 'P'), 7u);  // the line's first where none stands before
  EXPECT_EQ(After(list, 7, 'H'), 5u);
}

// A listing of `lines` lines of four names, `rows` of them on screen from row 2.
struct ShownList : ProgramFixture {
  ShownList(int lines, int rows, int top) {
    view.firstRow = 2;
    view.rows = rows;
    view.top = top;
    view.choices = Grid(lines * 4, 4);
    for (int l = 0; l < lines; ++l) {
      std::string text;
      for (int i = 0; i < 4; ++i) {
        std::string name = "N" + std::to_string(l * 4 + i);
        name.resize(18, ' ');
        text += name;
      }
      view.lines.push_back(text);
    }
    for (int r = 0; r < rows; ++r) {
      p.screen.moveCursor(view.firstRow + r, 1);
      p.screen.write(view.lines[static_cast<size_t>(top + r)]);
    }
    p.screen.moveCursor(25, 70);
  }
  // The first name a row shows.
  std::string firstOnRow(int r) const { return row(r).substr(0, row(r).find(' ')); }
  bool highlighted(int r, int col) const { return p.screen.at(r, col).bg == p.setup.reverseColour; }

  ListView view;
};

const std::string kUp("\0H", 2), kDown("\0P", 2), kRight("\0M", 2), kPageDown("\0Q", 2), kPageUp("\0I", 2),
    kEnd("\0O", 2), kHome("\0G", 2);

TEST(ListHighlight, TheFirstKeyShowsTheFirstNameScrollingTheListToIt) {
  ShownList f(10, 4, 6);  // lines 6 to 9 shown, as a long listing leaves them
  ListHighlight highlight(f.p, &f.view);
  EXPECT_EQ(highlight.shown(), nullptr);
  EXPECT_FALSE(highlight.move("x"));
  EXPECT_TRUE(highlight.move(kDown));
  ASSERT_NE(highlight.shown(), nullptr);
  EXPECT_EQ(highlight.shown()->answer, "N0");
  EXPECT_EQ(f.view.top, 0);
  EXPECT_EQ(f.firstOnRow(2), "N0");
  EXPECT_EQ(f.firstOnRow(5), "N12");
  EXPECT_TRUE(f.highlighted(2, 1));
  EXPECT_TRUE(f.highlighted(2, 12));
  EXPECT_FALSE(f.highlighted(2, 13));
  EXPECT_EQ(f.p.screen.cursorRow(), 25);  // the cursor stays in the field
  EXPECT_EQ(f.p.screen.cursorCol(), 70);
}

TEST(ListHighlight, EndAtOnceTakesTheLastNameWhereItIsShown) {
  ShownList f(10, 4, 6);
  ListHighlight highlight(f.p, &f.view);
  EXPECT_TRUE(highlight.move(kEnd));
  EXPECT_EQ(highlight.shown()->answer, "N39");
  EXPECT_EQ(f.view.top, 6);
  EXPECT_TRUE(f.highlighted(5, 55));
}

TEST(ListHighlight, TheListScrollsWithTheHighlight) {
  ShownList f(10, 4, 6);
  ListHighlight highlight(f.p, &f.view);
  highlight.move(kDown);
  for (int i = 0; i < 4; ++i) highlight.move(kDown);  // line 4, one below the rows
  EXPECT_EQ(highlight.shown()->answer, "N16");
  EXPECT_EQ(f.view.top, 1);
  EXPECT_EQ(f.firstOnRow(2), "N4");
  EXPECT_TRUE(f.highlighted(5, 1));
  EXPECT_FALSE(f.highlighted(4, 1));  // the name left is put back
  highlight.move(kRight);
  highlight.move(kPageDown);  // a screenful: the list scrolls as far
  EXPECT_EQ(highlight.shown()->answer, "N33");
  EXPECT_EQ(f.view.top, 5);
  EXPECT_TRUE(f.highlighted(5, 19));
  highlight.move(kPageDown);  // the last line: no farther than the last screenful
  EXPECT_EQ(highlight.shown()->answer, "N37");
  EXPECT_EQ(f.view.top, 6);
  highlight.move(kPageUp);
  EXPECT_EQ(highlight.shown()->answer, "N21");
  EXPECT_EQ(f.view.top, 2);
  EXPECT_TRUE(f.highlighted(5, 19));
  for (int i = 0; i < 3; ++i) highlight.move(kUp);
  EXPECT_EQ(f.view.top, 2);  // line 2 is shown yet
  highlight.move(kUp);
  EXPECT_EQ(highlight.shown()->answer, "N5");
  EXPECT_EQ(f.view.top, 1);
  EXPECT_EQ(f.firstOnRow(2), "N4");
  EXPECT_TRUE(f.highlighted(2, 19));
  highlight.move(kHome);
  EXPECT_EQ(f.view.top, 0);
  EXPECT_TRUE(f.highlighted(2, 1));
}

TEST(ListHighlight, HidingPutsTheNameBackAndTheNextKeyStartsFromTheFirst) {
  ShownList f(10, 4, 6);
  const Cell plain = f.p.screen.at(5, 55);
  {
    ListHighlight highlight(f.p, &f.view);
    highlight.move(kEnd);
    highlight.hide();
    EXPECT_EQ(highlight.shown(), nullptr);
    EXPECT_EQ(f.p.screen.at(5, 55), plain);
    highlight.move(kEnd);
    highlight.move(kUp);
    highlight.hide();
    highlight.move(kRight);  // the first name, not the one after the last
    EXPECT_EQ(highlight.shown()->answer, "N0");
  }
  EXPECT_FALSE(f.highlighted(2, 1));  // gone with the highlight
}

TEST(ListHighlight, NoListOrNoRowsTakeNoKey) {
  ProgramFixture f;
  ListHighlight none(f.p, nullptr);
  EXPECT_FALSE(none.move(kDown));
  ListView empty;
  ListHighlight nothing(f.p, &empty);
  EXPECT_FALSE(nothing.move(kDown));
  ListView noRows;
  noRows.choices = Grid(4, 4);
  noRows.lines = {""};
  ListHighlight unseen(f.p, &noRows);
  EXPECT_FALSE(unseen.move(kDown));
}

// The field's line with a list: Enter on a highlighted name answers it as it
// stands, however long, and says it was picked; a typed line is no pick.
TEST(ListHighlight, AFieldAnswersAPickedNameWithoutTheTypedChecks) {
  ShownList f(2, 2, 0);
  f.view.choices[1].answer = "DATA\\LONGFILENAME12.DAT";
  f.p.screen.moveCursor(25, 70);
  f.os.keys.key(kDown);
  f.os.keys.key(kRight);
  f.os.keys.type("\r");
  EXPECT_EQ(AskField(f.p, FieldKind::Text, 8, FieldOptions::Keep().picking(f.view)), "DATA\\LONGFILENAME12.DAT");
  EXPECT_EQ(f.view.picked, 1u);
  f.p.screen.moveCursor(25, 70);
  f.os.keys.type("abc,d\r");
  EXPECT_EQ(AskField(f.p, FieldKind::Text, 8, FieldOptions::Keep().picking(f.view)), "abc");
  EXPECT_FALSE(f.view.picked);
  EXPECT_EQ(f.beeps(), 0);
}

}  // namespace
}  // namespace qm

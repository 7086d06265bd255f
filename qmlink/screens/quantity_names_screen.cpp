#include <string>

#include "config/textforms.h"
#include "screens/colour_setup.h"
#include "ui/console.h"
#include "ui/field_entry.h"
#include "ui/menu_drawing.h"
#include "screens/setup_screens.h"
#include "ui/title_band.h"

namespace qm {
namespace {

constexpr int kNameWidth = 22, kUnitWidth = 5;
constexpr int kNameLength = 20;  // typed names; the column has room for 22

// A text in its column: padded with blanks, or cut when a hand-edited setup
// file holds a longer one, so the columns and the frame stay in place.
std::string inColumn(const std::string& text, size_t width) {
  std::string shown = text.substr(0, width);
  shown.resize(width, ' ');
  return shown;
}

std::string entryText(const QuantityType& type) {
  return inColumn(type.name, kNameWidth) + inColumn(type.unit, kUnitWidth);
}

// The prompt for one text of the chosen quantity, and its field.
std::string askText(Program& p, int promptMessage, int maxLength) {
  const Layout& l = p.layout;
  ClearPromptLines(p, l.bottomRow);
  ClearPromptLines(p, l.lowerRow);
  SetCursor(p, l.lowerRow, 10, 1);
  Print(p, p.message(promptMessage));
  SetCursor(p, 0, 50, 1);
  return AskField(p, FieldKind::Text, maxLength);
}

}  // namespace

void ShowQuantityTable(Program& p) {
  const auto& types = p.setup.types;
  for (int i = 1; i <= 8; ++i) {
    SetCursor(p, 7 + i, 5, 1);
    Print(p, "[" + PrintForm(i) + "]  " + entryText(types[i - 1]));
    SetCursor(p, 0, p.layout.lastColumn - 37, 1);
    // One more blank before 9 so that it lines up with 10 to 16.
    Print(p, (i == 1 ? "[ " : "[") + PrintForm(8 + i) + "]  " + entryText(types[8 + i - 1]));
  }
  SetCursor(p, p.layout.lowerRow, 10, 1);
  PrintLine(p, p.message(197));
}

void QuantityNamesScreen(Program& p) {
  ClearScreen(p);
  ShowTitle(p);
  DrawBox(p, 7, 2, 76, 8);
  for (;;) {
    ShowQuantityTable(p);
    ShowEntryPrompt(p);
    const std::optional<int> choice = ListNumberEntry(p, 16, p.layout.lowerRow, 50);
    if (!choice) return;
    QuantityType& type = p.setup.types[*choice];
    type.name = askText(p, 198, kNameLength);
    ShowQuantityTable(p);  // the new name is seen while the unit is asked
    type.unit = askText(p, 231, kUnitWidth);
    p.setupChanged = true;
  }
}

}  // namespace qm

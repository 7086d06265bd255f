/*
 * Drives the screen that edits the sixteen quantity names and units with keys queued beforehand,
 * then checks the drawn table, the beeps and the stored setup. The fixture fills the list with Gas
 * 1 to Gas 16, all in PPM, and its helpers build the text a table row should show. An empty list
 * number lets the screen return. A script that stops earlier ends in ScriptExhausted, which lets a
 * test look at the screen while it waits.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/program_fixture.h"
#include "screens/setup_screens.h"

namespace qm {
namespace {

struct QuantityFixture : test::ProgramFixture {
  QuantityFixture() {
    for (int i = 0; i < 16; ++i) p.setup.types[i] = {"Gas " + std::to_string(i + 1), "PPM"};
  }
  // The name and unit columns of one entry as the table shows them.
  static std::string entry(const std::string& name, const std::string& unit) {
    // The name may have at most 22 characters and the unit 5: with a longer one the unsigned
    // subtraction wraps round and the padding string throws. Long texts must be passed already
    // cut.
    return name + std::string(22 - name.size(), ' ') + unit + std::string(5 - unit.size(), ' ');
  }
  // A whole row of the table inside its frame (columns 2 and 79).
  static std::string tableRow(int left, const std::string& leftEntry, const std::string& rightEntry) {
    // The right half runs eight entries ahead: row 1 pairs 1 with 9, row 8 pairs 8 with 16. Of the
    // right-hand numbers just 9 has one digit, so left 1 takes a second space to keep the brackets
    // in line.
    const std::string right = std::to_string(left + 8);
    return " \xBA  [ " + std::to_string(left) + " ]  " + leftEntry + "   [" + (left == 1 ? "  " : " ") +
           right + " ]  " + rightEntry + "  \xBA";
  }
};

TEST(QuantityNamesScreen, AnEmptyListNumberEndsTheScreen) {
  QuantityFixture f;
  f.os.keys.type("\r");
  QuantityNamesScreen(f.p);
  EXPECT_FALSE(f.p.setupChanged);
  EXPECT_EQ(f.beeps(), 0);
  EXPECT_EQ(f.row(8), f.tableRow(1, f.entry("Gas 1", "PPM"), f.entry("Gas 9", "PPM")));
  EXPECT_EQ(f.row(9), f.tableRow(2, f.entry("Gas 2", "PPM"), f.entry("Gas 10", "PPM")));
  EXPECT_EQ(f.row(20), "         M197");
}

TEST(QuantityNamesScreen, RefusedListNumbersAskAgain) {
  // 17 is out of the list: a Beep and the prompt again; 0 is refused by the field itself.
  struct Case { const char* typed; std::string bottomRow; } cases[] = {
      {"17\r", "M12" + std::string(73, ' ') + "M5"},
      {"0\r", "M2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    QuantityFixture f;
    f.os.keys.type(c.typed);
    // The throw shows that the screen did not return after the refusal but asked for another key.
    EXPECT_THROW(QuantityNamesScreen(f.p), fake::ScriptExhausted);
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_EQ(f.row(25), c.bottomRow);
    EXPECT_EQ(f.p.screen.at(20, 49).ch, '{');  // the list number's field is offered again
    EXPECT_EQ(f.p.setup.types[0].name, "Gas 1");
    EXPECT_FALSE(f.p.setupChanged);
  }
}

TEST(QuantityNamesScreen, TheNewNameIsInTheListBeforeTheUnitIsAsked) {
  QuantityFixture f;
  // The keys stop after the name, so entry 16 already reads Methane while its unit is still the
  // old PPM.
  f.os.keys.type("16\rMethane\r");
  EXPECT_THROW(QuantityNamesScreen(f.p), fake::ScriptExhausted);
  EXPECT_EQ(f.shownRow(15), f.tableRow(8, f.entry("Gas 8", "PPM"), f.entry("Methane", "PPM")));
  EXPECT_EQ(f.shownRow(20).substr(0, 13), "         M231");
  EXPECT_EQ(f.p.screen.at(20, 49).ch, '{');
  EXPECT_EQ(f.p.screen.at(20, 55).ch, '}');  // five characters for the unit
}

TEST(QuantityNamesScreen, NameAndUnitAreStoredAndTheListAskedAgain) {
  QuantityFixture f;
  // Entry 9 is refused its first name and asks for the name again, not the list number. The last
  // Enter is the empty list number that ends the screen.
  f.os.keys.type("1\rOzone\rppb\r9\rThe name of twenty ch\rThe name of twenty c\r%\r\r");
  QuantityNamesScreen(f.p);
  EXPECT_EQ(f.p.setup.types[0].name, "Ozone");
  EXPECT_EQ(f.p.setup.types[0].unit, "ppb");
  EXPECT_EQ(f.p.setup.types[8].name, "The name of twenty c");  // 21 characters were refused
  EXPECT_EQ(f.p.setup.types[8].unit, "%");
  EXPECT_EQ(f.beeps(), 1);
  EXPECT_TRUE(f.p.setupChanged);
  EXPECT_EQ(f.row(8), f.tableRow(1, f.entry("Ozone", "ppb"), f.entry("The name of twenty c", "%")));
}

TEST(ShowQuantityTable, LongTextsFromAHandEditedFileAreCutToTheirColumns) {
  QuantityFixture f;
  f.p.setup.types[0] = {"A name far longer than the column", "Kelvin"};
  f.p.setup.types[8] = {"Another name longer than twenty-two", "Pascal"};
  f.os.keys.type("\r");
  QuantityNamesScreen(f.p);
  EXPECT_EQ(f.row(8), f.tableRow(1, f.entry("A name far longer than", "Kelvi"),
                                  f.entry("Another name longer th", "Pasca")));
  // The next row is still whole, so the long texts above did not run over into it.
  EXPECT_EQ(f.row(9), f.tableRow(2, f.entry("Gas 2", "PPM"), f.entry("Gas 10", "PPM")));
  EXPECT_EQ(f.p.setup.types[0].name, "A name far longer than the column");  // stored as it was
  EXPECT_EQ(f.p.setup.types[8].unit, "Pascal");
}

}  // namespace
}  // namespace qm

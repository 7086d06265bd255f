// The offset screen of the output menu: an offset the readings cannot hold is
// refused and changes nothing; a good one shows in the configuration report
// and is taken off again when the data set is saved.
#include <string>
#include <vector>

#include "qmlink/data_set_test.h"

namespace e2e {
namespace {

using OffsetScreenTest = DataSetTest;

constexpr int kPromptRow = 10, kBottomRow = 25;
constexpr int kRangeRow = kFirstLabelRow + 8, kLevelRow = kFirstLabelRow + 18;

TEST_F(OffsetScreenTest, ARefusedOffsetChangesNothingAndAGoodOneShowsInTheReport) {
  // ONEBYTE.DAT: 0.5 % a count, readings 18 to 209, level 50 %.
  const std::string original = sampleContent("ONEBYTE.DAT");
  work.write("DATA/ONEBYTE.DAT", original);
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(loadByName("ONEBYTE"));
  s.type("3");
  ASSERT_TRUE(waitForMenu(85));
  s.type("7");
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 227));
  // 32600 counts: the low readings could take them, the highest could not.
  const int before = beeps();
  s.type("16300");
  s.press(Key::Enter);
  ASSERT_TRUE(waitForBeeps(before + 1));
  ASSERT_TRUE(waitForMessageAt(kBottomRow, 240));
  s.type("10");  // 20 counts
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(85));

  s.type("1");
  ASSERT_TRUE(waitForMessageAt(kBottomRow, 5));
  EXPECT_EQ(s.row(kRangeRow), msg(139) + std::string(80 - len(139) - 19, '_') + " +10.00 to 110.00 %");
  EXPECT_EQ(s.row(kLevelRow), msg(148) + std::string(80 - len(148) - 10, '_') + "   60.00 %");
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(85));

  // Saved, the readings are again those the instrument delivered.
  s.type("8");
  ASSERT_TRUE(waitForMenu(73));
  s.type("1");
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 149));
  s.type("SHIFTED");
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(73));
  EXPECT_EQ(work.read("DATA/SHIFTED.DAT"), original);
}

}  // namespace
}  // namespace e2e

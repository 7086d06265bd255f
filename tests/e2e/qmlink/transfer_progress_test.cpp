// The progress line of a transfer paced by the simulator's line timing, as
// the operator watches it move.
#include <set>
#include <string>

#include "harness/cp437.h"
#include "qmlink/instrument_test.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

using TransferProgressTest = InstrumentTest;

constexpr int kPromptRow = 10, kProgressRow = 15;

// The count the progress line shows, or -1 when the row holds none.
int shownCount(const std::string& row, const std::string& total) {
  const auto slash = row.find(" / " + total + " ");
  if (slash == std::string::npos) return -1;
  const auto start = row.find_last_of(' ', slash - 1);
  return std::stoi(row.substr(start + 1, slash - start - 1));
}

TEST_F(TransferProgressTest, ALineTimedTransferShowsItsCountMoveToTheEnd) {
  // 300 one-byte readings at 2400 baud: about 8 ms a reading, 2.5 s in all.
  ASSERT_TRUE(startSimulator({"--count", "300", "--baud", "2400"}));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(wakeUp("1"));
  ASSERT_TRUE(s.waitForText(msg(69)));

  std::set<int> below;
  bool ordered = true;
  int last = -1;
  std::string partLine;
  auto watch = [&] {
    const std::string row = s.row(kProgressRow);
    const int count = shownCount(row, "300");
    if (count >= 0) {
      ordered = ordered && count >= last;
      last = count;
      if (count < 300) {
        below.insert(count);
        if (count > 0) partLine = row;
      }
    }
    // The full count stands only for a moment before the completed read's
    // next screen (the unit test of the transfer checks its drawing).
    return s.columnOf(kPromptRow, msg(7)) == 1;
  };
  ASSERT_TRUE(s.waitUntil("the end of the transfer", watch, 20s));
  EXPECT_TRUE(ordered);
  EXPECT_GE(below.size(), 3u);
  // The bar in code page 437 blocks as the terminal shows them, and a time left once a rate is known.
  EXPECT_NE(partLine.find(utf8(0x2588) + utf8(0x2591)), std::string::npos) << partLine;
  EXPECT_EQ(partLine.find("-:--:--"), std::string::npos) << partLine;
}

}  // namespace
}  // namespace e2e

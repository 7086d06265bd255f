// qmlink end-to-end: a two-byte data set keeps its reports after a visit to
// the main menu, whose every entry sets the reading width back to one byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "qmlink/analysis_test.h"

namespace e2e {
namespace {

class HeldDataSetTest : public AnalysisTest {
 protected:
  // From the data output menu: a bar chart of the whole data set on the
  // screen, its rows as they stand, then S and the output menu again.
  std::vector<std::string> chartOnScreen() {
    std::vector<std::string> rows;
    if (!toScreenOutput()) return rows;
    session->type("5");
    if (!answerPeriod("0:1:0") || !answerSpan("", "9:0:0") || !answerChartKind("b") || !waitForEnterQuestion()) return rows;
    if (!session->settle()) return rows;
    for (int r = 1; r <= kBottomRow; ++r) rows.push_back(session->row(r));
    session->type("s");
    return waitForMenu(85) ? rows : std::vector<std::string>{};
  }
};

TEST_F(HeldDataSetTest, MainMenuSixShowsTheSameChartOfATwoByteDataSet) {
  work.write("DATA/TWOBYTE.DAT", sampleContent("TWOBYTE.DAT"));
  start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(loadByName("TWOBYTE"));
  const std::vector<std::string> afterLoad = chartOnScreen();
  ASSERT_FALSE(afterLoad.empty());

  session->type("9");  // the main menu
  ASSERT_TRUE(waitForMenu(23));
  session->type("6");
  ASSERT_TRUE(waitForMenu(73));
  EXPECT_EQ(chartOnScreen(), afterLoad);
}

}  // namespace
}  // namespace e2e

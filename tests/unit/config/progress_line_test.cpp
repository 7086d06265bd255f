/*
 * Checks the text of the progress line against whole expected lines, for transfers from one
 * reading to 65535. Each row gives a count, a total and the time elapsed, and Bar builds the part
 * drawn in shade characters.
 */
#include "config/progress_line.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

using std::chrono::milliseconds;

// `done` full blocks, then light shade to the bar's width.
std::string Bar(int done) { return std::string(done, '\xDB') + std::string(kProgressBarColumns - done, '\xB0'); }

// Share and bar are cut, the time left is rounded up. At 1234 of 65535 after 10 s, the other 64301
// readings need 521.08 s, shown as 0:08:42. At 299 of 300 the bar would be 39.87 columns and shows
// 39.
TEST(ProgressLineText, ShowsCountShareBarAndTimeLeftAtTheRateSoFar) {
  const struct {
    int count, total;
    milliseconds elapsed;
    std::string line;
  } cases[] = {
      {0, 300, milliseconds{0}, "  0 / 300    0%  " + Bar(0) + "  -:--:--"},
      {0, 300, milliseconds{5000}, "  0 / 300    0%  " + Bar(0) + "  -:--:--"},     // no reading: no rate
      {150, 300, milliseconds{0}, "150 / 300   50%  " + Bar(20) + "  -:--:--"},     // no time: no rate
      {150, 300, milliseconds{30000}, "150 / 300   50%  " + Bar(20) + "  0:00:30"},
      {299, 300, milliseconds{299000}, "299 / 300   99%  " + Bar(39) + "  0:00:01"},  // never full before the end
      {2, 3, milliseconds{1}, "2 / 3   66%  " + Bar(26) + "  0:00:01"},              // half a millisecond rounds up
      {300, 300, milliseconds{60000}, "300 / 300  100%  " + Bar(40) + "  0:00:00"},
      {0, 1, milliseconds{0}, "0 / 1    0%  " + Bar(0) + "  -:--:--"},
      {1, 1, milliseconds{10}, "1 / 1  100%  " + Bar(40) + "  0:00:00"},
      {1234, 65535, milliseconds{10000}, " 1234 / 65535    1%  " + Bar(0) + "  0:08:42"},
      {100, 65535, milliseconds{20000}, "  100 / 65535    0%  " + Bar(0) + "  3:38:07"},
      {32768, 65535, milliseconds{1}, "32768 / 65535   50%  " + Bar(20) + "  0:00:01"},
      {65535, 65535, milliseconds{270000}, "65535 / 65535  100%  " + Bar(40) + "  0:00:00"},
      {1, 65535, milliseconds{1000000}, "    1 / 65535    0%  " + Bar(0) + "  18203:53:20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " / " + std::to_string(c.total) + " after " +
                 std::to_string(c.elapsed.count()) + " ms");
    const std::string line = ProgressLineText(c.count, c.total, c.elapsed);
    EXPECT_EQ(line, c.line);
    // The line must fit an 80-column screen. The longest row, with its five-digit hours, takes 74.
    EXPECT_LE(line.size(), 80u);
  }
}

}  // namespace
}  // namespace qm

// Errors that say where: under the handler's report, the line with what this
// computer knows, in the normal colour, the menu drawn around it.
#include <string>

#include "qmlink/data_set_test.h"

namespace e2e {
namespace {

using ErrorDetailTest = DataSetTest;

// COM1 maps to a device that is not there: the opening at the wake-up fails.
TEST_F(ErrorDetailTest, AMissingDeviceIsNamedUnderItsReport) {
  const std::string device = (work / "NO-SUCH-TTY").string();
  work.write("QMLINK.CFG", "LPT1=file:PRINTER.OUT\r\nC=.\r\nCOM1=" + device + "\r\n");
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  s.type("1");
  const std::string report = msg(187) + "  501";
  ASSERT_TRUE(s.waitUntil("the report of the opening", [&] { return textAt(1, 1, report) == report; }));
  ASSERT_TRUE(waitForMainMenu());
  const std::string detail = "COM1 = " + device + ": no such device";
  EXPECT_EQ(textAt(2, 1, detail + " "), detail + " ");
  EXPECT_TRUE(shownIn(2, 1, static_cast<int>(detail.size()), normal()));
  EXPECT_TRUE(blankRow(3));
}

// A data file whose block announces more readings than it holds.
TEST_F(ErrorDetailTest, ATruncatedDataFileIsNamedWithTheLineAtFault) {
  const std::string whole = sampleContent("ONEBYTE.DAT");  // 39 lines and 200 readings
  work.write("DATA/SHORT.DAT", whole.substr(0, whole.rfind("\r\n", whole.size() - 3) + 2));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  s.type("2");
  ASSERT_TRUE(waitForMessageAt(10, 149));
  s.type("SHORT");
  s.press(Key::Enter);
  const std::string report = msg(58) + " 62 " + msg(59);
  ASSERT_TRUE(s.waitUntil("the general report", [&] { return textAt(1, 1, report) == report; }));
  ASSERT_TRUE(waitForMainMenu());
  EXPECT_EQ(textAt(2, 1, msg(63)), msg(63));
  const std::string detail = "DATA\\SHORT.DAT, line 239: the file ends before its 200 readings";
  EXPECT_EQ(textAt(3, 1, detail + " "), detail + " ");
  EXPECT_TRUE(shownIn(3, 1, static_cast<int>(detail.size()), normal()));
}

}  // namespace
}  // namespace e2e

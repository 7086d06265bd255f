#pragma once
// qmlink end-to-end with a data set in memory: data files in the work
// directory's DATA, loading them, the menus that follow and the
// configuration report on the screen.
#include <string>
#include <vector>

#include "qmlink/instrument_test.h"

namespace e2e {

class DataSetTest : public InstrumentTest {
 protected:
  // The content of a sample data file shipped with the simulator.
  static std::string sampleContent(const std::string& name);
  // The lines of a text whose lines end in CR LF (the last one ended too).
  static std::vector<std::string> crlfLines(const std::string& text);

  // Waits until the menu titled by message `title` is drawn and waits for its key.
  ::testing::AssertionResult waitForMenu(int title);
  // From the main menu: item 2 and the name, up to the data output menu.
  ::testing::AssertionResult loadByName(const std::string& name);
  // From the data output menu: the screen output, its configuration report
  // (`report` gets the screen as it stands then), Enter, the output menu again.
  ::testing::AssertionResult configurationReportOnScreen(std::vector<std::string>& report);

  // The 18-column entries of a file list on rows `from` to `to`, with the
  // number of entries on each row.
  std::vector<std::string> listedEntries(int from, int to, std::vector<int>& perRow) const;
  // The free bytes shown under a file list on row r ("" when the row is not that line).
  std::string bytesFreeShown(int r) const;

  // The labels of the configuration report's 19 lines, in order.
  std::vector<std::string> configurationLabels() const;
  // The value of label line i (0 to 18) of a configuration report on the
  // screen: what follows its label and the underscores.
  std::string labelValue(const std::vector<std::string>& report, int i) const;
};

// The row numbers of the configuration report on an 80 x 25 screen.
constexpr int kReportTitleRow = 1, kReportHeadingRow = 3, kFirstLabelRow = 4, kLabelLines = 19;

}  // namespace e2e

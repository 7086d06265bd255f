#pragma once
// qmlink end-to-end with a data set of known readings written by the test:
// the analyses of the output menu, their dialogues, and the report lines
// they must give, worked out here from the readings and the layout rules.
#include <string>
#include <vector>

#include "qmlink/data_set_test.h"

namespace e2e {

// One-byte readings 10 s apart from a KT-05/2K: 0.5 PPM a count (full scale
// 100 at 200 counts), carbon monoxide (type code 1). With over-range marking
// a reading of 255 is over range.
struct KnownDataSet {
  std::vector<int> readings;
  bool overRangeMarked = false;

  static constexpr int kIntervalSeconds = 10;
  static constexpr int kOverRange = 255;
  // The data file of the set.
  std::string fileContent() const;
  int lastIndex() const { return static_cast<int>(readings.size()) - 1; }
  bool overRange(int i) const { return overRangeMarked && readings[static_cast<size_t>(i)] == kOverRange; }
};

// Counts of the usable readings of one group (a table cell, a chart row).
struct Group {
  long sum = 0;
  int count = 0;
};
// Consecutive groups of `size` readings from `first` to `last`: an
// over-range reading is left out, and so is the reading after it, also when
// that one opens the next group.
std::vector<Group> groupsOf(const KnownDataSet& d, int first, int last, int size);

// The number laid out in a picture of `integers` "#" before the point and
// `decimals` after it: its 16 significant digits, cut to `decimals` places
// with a dropped 5 or more rounding up, right-aligned.
std::string picture(double x, int integers, int decimals);
// Display units of a count average (0.5 a count).
double units(double counts);
// A duration of an interval below a minute: h:mm:ss, and its 9-column form.
std::string longDuration(long seconds);
std::string shortDuration(long seconds);
std::string blanks(long n);
// A text centred on column 40 of an 80-column line.
std::string centred(const std::string& text);
// Label and value with blanks between them: 80 characters.
std::string spacedLine(const std::string& label, const std::string& value);

class AnalysisTest : public DataSetTest {
 protected:
  // Writes DATA/<name>.DAT, starts qmlink and loads it: the data output menu.
  void loadDataSet(const std::string& name, const KnownDataSet& d);
  // From the data output menu to the output menu on the screen.
  ::testing::AssertionResult toScreenOutput();
  // From the data output menu to the output menu of a printer run.
  ::testing::AssertionResult toPrinterOutput();

  // The dialogues: each waits for its prompt, types the answer and Enter.
  ::testing::AssertionResult answerPeriod(const std::string& time);
  ::testing::AssertionResult answerReferencePeriod(const std::string& time);
  ::testing::AssertionResult answerSpan(const std::string& start, const std::string& end);
  ::testing::AssertionResult answerWindowLength(int readings);
  ::testing::AssertionResult answerChartKind(const std::string& key);
  ::testing::AssertionResult answerChartScale(const std::string& low, const std::string& high);

  // Waits for the report screen and its Enter question.
  ::testing::AssertionResult waitForEnterQuestion();

  // Report texts of the known data set.
  // Type 1's unit and name as the table heading shows them ("PPM Carbon monoxide").
  std::string quantity() const;
  // Message 8, message 10 and the time heading of an interval below a minute.
  std::string timeHeading() const;
  // The two label lines of the table heading.
  std::vector<std::string> tableLabels(const std::string& periodText) const;
  // The average line of the summary reports.
  std::string averageLine(double value) const;
  std::string skippedLine(int percent) const;
  // The five heading lines of a chart of the data set `name` with rows of
  // `size` readings, on a scale of 50 positions for 200 counts (4 counts, 2
  // PPM, a character), the ruler drawn with `lead`, `fill` and `tick`.
  std::vector<std::string> chartHeading(const std::string& name, int size, const std::string& lead,
                                        const std::string& fill, const std::string& tick) const;

  static constexpr int kPromptRow = 10, kMiddleRow = 12, kBottomRow = 25;
};

}  // namespace e2e

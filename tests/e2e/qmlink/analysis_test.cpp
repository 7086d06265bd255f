/*
 * Puts known readings into a data file, steers the program through its menus to an analysis, and
 * works out the report text it should give. loadDataSet() has to come first, since the later steps
 * type into the running session; toScreenOutput() or toPrinterOutput() then leads to the menu
 * where the answers are asked for. The dialogue steps wait for their prompt before typing and hand
 * a failed wait back to the caller. The text functions never look at the screen: they combine
 * messages, SETUP.PGM items and numbers formatted by picture() at fixed widths.
 */
#include "qmlink/analysis_test.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace e2e {
namespace {

constexpr int kLineWidth = 80, kCentreColumn = 40;

std::string quoted(const std::string& text) { return "\"" + text + "\"\r\n"; }

std::string twoDigits(long n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// One added to a string of decimal digits, carrying through nines.
std::string incremented(std::string digits) {
  // Works from the last digit: "199" becomes "200", and "99" falls out of the loop to become
  // "100", one digit longer. An empty string gives "1", which picture() needs when it rounds 0.7
  // to no decimals.
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

// Concentrations name their quantity after the unit.
bool unitTakesName(std::string unit) {
  // The unsigned char parameter matters: toupper() is undefined for negative values, which bytes
  // above 127 can be as plain char.
  std::transform(unit.begin(), unit.end(), unit.begin(), [](unsigned char c) { return std::toupper(c); });
  return unit == "PPM" || unit == "PPB" || unit == "%";
}

}  // namespace

std::string KnownDataSet::fileContent() const {
  const int n = static_cast<int>(readings.size());
  // n readings span n - 1 intervals, so 45 readings end at 440 seconds. The set needs at least one
  // reading, and at most 65535 for the two count bytes below.
  const long total = static_cast<long>(n - 1) * kIntervalSeconds;  // time counter 3: the last reading's time
  std::vector<int> block(34, 0);
  block[0] = 81;                             // kind: one-byte readings, memory /2K
  block[1] = overRangeMarked ? 0x20 : 0x21;  // KT family; last digit 0 marks over-range readings
  block[2] = 0x10;                           // one byte a reading
  block[3] = 0x10;
  block[4] = 0x50;  // type code 1
  block[6] = 0x05;  // KT-05
  block[7] = 1;     // ticks a second
  block[9] = kIntervalSeconds;
  block[10] = 100;  // full scale 100
  block[23] = 100;  // level
  // Highest byte first: 440 seconds are stored as 0, 0, 1, 184.
  for (int k = 0; k < 4; ++k) block[static_cast<size_t>(28 + k)] = static_cast<int>((total >> (8 * (3 - k))) & 0xFF);
  block[32] = n >> 8;
  block[33] = n & 0xFF;
  std::string text =
      quoted("03-14-1996") + quoted("09:41:05") + quoted("BOILER HOUSE") + quoted("STACK 2") + quoted("SHIFT A");
  for (int b : block) text += std::to_string(b) + "\r\n";
  for (int r : readings) text += std::to_string(r) + "\r\n";
  return text;
}

// The flag lives outside the group loop so that it carries over into the next group. A group
// without usable readings is still added, with count 0, so later cells keep their places; the last
// group may be short. The inner loop alone advances i, so size must be at least 1.
std::vector<Group> groupsOf(const KnownDataSet& d, int first, int last, int size) {
  std::vector<Group> groups;
  bool afterOverRange = false;
  for (int i = first; i <= last;) {
    Group g;
    for (int k = 0; k < size && i <= last; ++k, ++i) {
      if (d.overRange(i)) {
        afterOverRange = true;
      } else if (afterOverRange) {
        afterOverRange = false;
      } else {
        g.sum += d.readings[static_cast<size_t>(i)];
        ++g.count;
      }
    }
    groups.push_back(g);
  }
  return groups;
}

// Rounds the decimal digits as text, because "%.2f" would round the binary value: 2.675 is stored
// slightly low and would print as 2.67, while its 16 digits read 2.675000000000000 and give 2.68.
std::string picture(double x, int integers, int decimals) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%.15e", std::fabs(x));  // d.ddddddddddddddde+XX: 16 digits
  // Without a sign the positions are fixed: the first digit at 0, the point at 1, fifteen digits
  // from 2, the "e" at 17 and the exponent from 18.
  const std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 15);
  const int exponent = std::atoi(buffer + 18);
  std::string whole, fraction;
  if (x == 0) {
    whole = "0";
  } else if (exponent >= 0) {
    // Exponent + 1 digits stand before the point; zeros are added once that exceeds the 16
    // available, from 1e16 on.
    const std::string all = digits + std::string(static_cast<size_t>(std::max(0, exponent + 1 - 16)), '0');
    whole = all.substr(0, static_cast<size_t>(exponent) + 1);
    fraction = all.substr(static_cast<size_t>(exponent) + 1);
  } else {
    // The zeros between the point and the first digit: 0.05 has exponent -2, so one zero goes
    // before the 5.
    fraction = std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  }
  // Decided before resize() cuts off the digit it depends on.
  const bool up = fraction.size() > static_cast<size_t>(decimals) && fraction[static_cast<size_t>(decimals)] >= '5';
  fraction.resize(static_cast<size_t>(decimals), '0');
  if (up) {
    // Rounding both parts as one number lets a carry cross the point: 9.996 gives "9" and "99",
    // then "1000". Splitting from the right yields "10" and "00" even though a digit was gained.
    const std::string rounded = incremented(whole + fraction);
    whole = rounded.substr(0, rounded.size() - fraction.size());
    fraction = rounded.substr(rounded.size() - fraction.size());
  }
  if (whole.empty()) whole = "0";
  const std::string text = (x < 0 ? "-" : "") + whole + (decimals > 0 ? "." + fraction : "");
  const size_t width = static_cast<size_t>(integers + (decimals > 0 ? 1 + decimals : 0));
  // A number too wide for its picture is returned whole, not cut, and makes its line longer.
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

double units(double counts) { return 0.5 * counts; }

std::string longDuration(long seconds) {
  return std::to_string(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

std::string shortDuration(long seconds) {
  const std::string text = "  " + longDuration(seconds);
  // The two blanks guarantee at least nine characters: 540 seconds give "  0:09:00". Up to 999
  // hours only blanks are cut off; beyond that leading digits would go.
  return text.substr(text.size() - 9);
}

// A negative count becomes 0; cast to size_t it would be a huge length. Callers rely on this when
// their texts are too long for the line.
std::string blanks(long n) { return std::string(static_cast<size_t>(std::max(0L, n)), ' '); }

std::string centred(const std::string& text) {
  // Ten characters get 35 blanks and fill columns 36 to 45; an odd length leaves a half for
  // nearestEven() to settle.
  return blanks(nearestEven(kCentreColumn - static_cast<double>(text.size()) / 2)) + text;
}

std::string spacedLine(const std::string& label, const std::string& value) {
  return label + blanks(kLineWidth - static_cast<long>(label.size() + value.size())) + value;
}

// A failed ASSERT only returns from this function, so the caller has to check HasFatalFailure()
// before going on.
void AnalysisTest::loadDataSet(const std::string& name, const KnownDataSet& d) {
  work.write("DATA/" + name + ".DAT", d.fileContent());
  start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(loadByName(name));
}

::testing::AssertionResult AnalysisTest::toScreenOutput() {
  session->type("3");
  return waitForMenu(85);
}

::testing::AssertionResult AnalysisTest::toPrinterOutput() {
  session->type("2");
  // Both the notice and the Enter question must be up before Enter is pressed.
  if (auto notice = session->waitForTextOnRow(kMiddleRow, msg(158)); !notice) return notice;
  if (auto enter = waitForMessageAt(kBottomRow, 5); !enter) return enter;
  session->press(Key::Enter);
  return waitForMenu(85);
}

namespace {

::testing::AssertionResult typeAnswer(TerminalSession& s, const std::string& answer) {
  s.type(answer);
  s.press(Key::Enter);
  return ::testing::AssertionSuccess();  // the caller's next wait tells whether it was taken
}

}  // namespace

::testing::AssertionResult AnalysisTest::answerPeriod(const std::string& time) {
  if (auto asked = waitForMessageAt(kPromptRow, 116); !asked) return asked;
  return typeAnswer(*session, time);
}

::testing::AssertionResult AnalysisTest::answerReferencePeriod(const std::string& time) {
  if (auto asked = waitForMessageAt(kPromptRow, 97); !asked) return asked;
  return typeAnswer(*session, time);
}

::testing::AssertionResult AnalysisTest::answerSpan(const std::string& start, const std::string& end) {
  if (auto asked = waitForMessageAt(kPromptRow, 119); !asked) return asked;
  typeAnswer(*session, start);
  // This wait also shows whether the start was accepted, as typeAnswer() itself reports success
  // regardless.
  if (auto asked = waitForMessageAt(kPromptRow, 120); !asked) return asked;
  return typeAnswer(*session, end);
}

::testing::AssertionResult AnalysisTest::answerWindowLength(int readings) {
  if (auto asked = waitForMessageAt(kPromptRow, 100); !asked) return asked;
  return typeAnswer(*session, std::to_string(readings));
}

::testing::AssertionResult AnalysisTest::answerChartKind(const std::string& key) {
  // The search leaves out the message's first character, so the message must not be empty.
  const std::string points = msg(238).substr(1);
  auto asked = session->waitUntil("the chart kind question", [&] { return session->columnOf(kMiddleRow, points) > 0; });
  if (!asked) return asked;
  if (auto settled = session->settle(); !settled) return settled;
  // Unlike the other answers, this key is sent without Enter.
  session->type(key);
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult AnalysisTest::answerChartScale(const std::string& low, const std::string& high) {
  for (const auto& [end, value] : {std::pair{235, low}, std::pair{236, high}}) {
    // The two prompts share a row and their opening text, so the whole text is matched from column
    // 1; otherwise the high value could be typed while the low prompt is still showing.
    auto asked = session->waitUntil("the chart scale's " + msg(end),
                                    [&] { return session->columnOf(kPromptRow, msg(123) + "   " + msg(end)) == 1; });
    if (!asked) return asked;
    if (auto settled = session->settle(); !settled) return settled;
    typeAnswer(*session, value);
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult AnalysisTest::waitForEnterQuestion() { return waitForMessageAt(kBottomRow, 5); }

std::string AnalysisTest::quantity() const {
  // Type code 1: the first name and unit pair of SETUP.PGM.
  const std::string name = work.item("SETUP.PGM", 34), unit = work.item("SETUP.PGM", 35);
  return unitTakesName(unit) ? unit + " " + name : name;
}

std::string AnalysisTest::timeHeading() const {
  return msg(8) + " " + msg(10) + " " + msg(42) + ":" + msg(41) + ":" + msg(40);
}

std::vector<std::string> AnalysisTest::tableLabels(const std::string& periodText) const {
  return {spacedLine(msg(8), msg(152) + " " + periodText),
          spacedLine(msg(42) + ":" + msg(41) + ":" + msg(40), msg(169) + " " + quantity())};
}

std::string AnalysisTest::averageLine(double value) const {
  const std::string name = work.item("SETUP.PGM", 34), unit = work.item("SETUP.PGM", 35);
  // The value takes 8 columns and the unit follows directly, so 50 starts as "   50.00".
  return spacedLine(msg(169), picture(value, 5, 2) + unit + (unitTakesName(unit) ? " " + name : ""));
}

std::string AnalysisTest::skippedLine(int percent) const {
  return spacedLine(msg(113), " " + std::to_string(percent) + "%");
}

std::vector<std::string> AnalysisTest::chartHeading(const std::string& name, int size, const std::string& lead,
                                                    const std::string& fill, const std::string& tick) const {
  // The title line is as long as the value column (code 10), the 60 positions
  // of the labels and 5 more; its three texts share out the blanks.
  const std::string unit = work.item("SETUP.PGM", 35);
  const std::string left = msg(133) + " " + name;
  const std::string middle = " " + std::to_string(size * KnownDataSet::kIntervalSeconds) + " " + msg(40) + msg(95);
  const std::string right = unitTakesName(unit) ? quantity() : " " + quantity();
  // The three texts and two gaps fill 75 columns. With 35 blanks to share, the gap is 17.5, and
  // floor and ceil give 17 and 18, so none is lost.
  const double gap = (10 + 60 + 5 - static_cast<double>(left.size() + middle.size() + right.size())) / 2;
  const std::string title = left + blanks(static_cast<long>(std::floor(gap))) + middle +
                            blanks(static_cast<long>(std::ceil(gap))) + right;
  // The axis value, and the time heading ending where the last label ends.
  const std::string origin =
      blanks(8) + picture(0, 3, 2) + blanks(61 - static_cast<long>(timeHeading().size())) + timeHeading();
  // Labels of positions 1, 10, 20, ... 60, each point over its tick.
  std::string scale = blanks(10) + picture(2, 3, 2) + picture(20, 6, 2);
  // Position p stands in column 13 + p and is worth 2p: position 20 is labelled 40.00, its point
  // in column 33. The widths 3, 6 and 7 above and here keep the points there.
  for (int k = 20; k <= 60; k += 10) scale += picture(2.0 * k, 7, 2);
  // Repeats strings, not chars, since a drawing character may take several bytes.
  const auto times = [](int n, const std::string& s) {
    std::string t;
    for (int k = 0; k < n; ++k) t += s;
    return t;
  };
  // Ticks fall in column 12 for the axis, 14 for position 1, then 18 and 23 for positions 5 and
  // 10. The loop adds one every five positions up to 60, in column 73.
  std::string ruler = times(11, lead) + tick + lead + tick + times(3, fill) + tick + times(4, fill) + tick;
  for (int k = 11; k <= 60; k += 10) ruler += times(4, fill) + tick + times(4, fill) + tick;
  ruler += times(3, fill);
  return {title, " ", origin, scale + " ", ruler + " "};
}

}  // namespace e2e

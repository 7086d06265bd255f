/*
 * Drives the program's file loading and configuration report by keys, and picks the screen's text
 * apart for tests to compare. Each step waits for a screen before the next key goes out, and the
 * first wait that fails is returned at once with its own message. The report passes through two
 * calls: configurationReportOnScreen copies the screen rows, then labelValue cuts one value out of
 * that copy, so values can be read after the screen has moved on.
 */
#include "qmlink/data_set_test.h"

#include <regex>

#include "harness/item_file.h"

namespace e2e {
namespace {

constexpr int kPromptRow = 10, kBottomRow = 25, kMenuTitleRow = 6;
constexpr int kListingColumns = 18;

}  // namespace

std::string DataSetTest::sampleContent(const std::string& name) { return readFile(sample(name)); }

std::vector<std::string> DataSetTest::crlfLines(const std::string& text) {
  std::vector<std::string> lines;
  // An ended last line adds no empty entry: "a\r\nb\r\n" gives 2 lines, and so does "a\r\nb". An
  // empty text gives none.
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

::testing::AssertionResult DataSetTest::waitForMenu(int title) {
  auto drawn = session->waitUntil("the menu titled by message " + std::to_string(title),
                                  [&] { return session->columnOf(kMenuTitleRow, msg(title)) > 0; });
  if (!drawn) return drawn;
  return session->settle();  // the menu discards keys typed before it waits
}

::testing::AssertionResult DataSetTest::loadByName(const std::string& name) {
  session->type("2");
  if (auto asked = waitForMessageAt(kPromptRow, 149); !asked) return asked;
  session->type(name);
  session->press(Key::Enter);
  return waitForMenu(73);
}

::testing::AssertionResult DataSetTest::configurationReportOnScreen(std::vector<std::string>& report) {
  session->type("3");
  if (auto menu = waitForMenu(85); !menu) return menu;
  session->type("1");
  if (auto shown = waitForMessageAt(kBottomRow, 5); !shown) return shown;
  // The rows are copied before Enter, which takes the report off the screen.
  report = session->rows();
  session->press(Key::Enter);
  return waitForMenu(85);
}

std::vector<std::string> DataSetTest::listedEntries(int from, int to, std::vector<int>& perRow) const {
  std::vector<std::string> entries;
  perRow.clear();
  for (int r = from; r <= to; ++r) {
    const std::string row = session->row(r);
    int count = 0;
    // Slots are cut by bytes, so the columns hold only for ASCII names. An 80-column row has slots
    // at 0, 18, 36 and 54; a fifth would end at 90.
    for (size_t at = 0; at + kListingColumns <= row.size(); at += kListingColumns) {
      const std::string entry = row.substr(at, kListingColumns);
      if (entry.find_first_not_of(' ') == std::string::npos) break;
      entries.push_back(entry);
      ++count;
    }
    perRow.push_back(count);
  }
  return entries;
}

std::string DataSetTest::bytesFreeShown(int r) const {
  static const std::regex line(R"(^ (\d+) Bytes free *$)");
  std::smatch match;
  const std::string row = session->row(r);
  return std::regex_match(row, match, line) ? match[1].str() : "";
}

std::vector<std::string> DataSetTest::configurationLabels() const {
  std::vector<std::string> labels;
  for (int n : {133, 19, 20, 134, 71, 136, 137, 138, 139, 140, 141, 142, 143, 144, 145, 72, 146, 147, 148})
    labels.push_back(msg(n) + (n == 19 || n == 20 || n == 71 ? ":" : ""));
  return labels;
}

std::string DataSetTest::labelValue(const std::vector<std::string>& report, int i) const {
  const std::string label = configurationLabels()[static_cast<size_t>(i)];
  // Screen rows count from 1 and the vector from 0: i = 11 is screen row 15, report[14]. Neither
  // index is checked, so the report must reach that row.
  const std::string& row = report[static_cast<size_t>(kFirstLabelRow - 1 + i)];
  if (!row.starts_with(label)) return "(no label: " + row + ")";
  // Only underscores are skipped, so a number keeps its leading blank, as in " 200".
  const size_t value = row.find_first_not_of('_', label.size());
  return value == std::string::npos ? "" : row.substr(value);
}

}  // namespace e2e

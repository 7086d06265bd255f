/*
 * Checks how PrinterText cuts a list into pages. Values makes a run of stock entries, makelist
 * groups them into decades of rows, and Pages splits the printed text back into lines per page, so
 * that ExpectPagedLikeThePrinterWants can compare them with the list they came from. One test has
 * decades that fit a page and must stay whole, the other a single decade that has to be cut.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "print_list.h"

namespace rn55 {
namespace {

// `count` values from `first` on, `step` apart, every third one in stock.
std::vector<StockEntry> Values(CentiOhms first, CentiOhms step, int count) {
  std::vector<StockEntry> entries;
  for (int i = 0; i < count; ++i) entries.push_back({first + step * i, i % 3 == 0, i + 1});
  return entries;
}

std::vector<std::vector<std::string>> Pages(const std::string& text) {
  std::vector<std::vector<std::string>> pages;
  std::size_t start = 0;
  // Text after the last form feed becomes no page; it shows only in the check of `start` at the
  // end.
  for (std::size_t feed; (feed = text.find('\f', start)) != std::string::npos; start = feed + 1) {
    const std::string page = text.substr(start, feed - start);
    std::vector<std::string> lines;
    for (std::size_t from = 0, end; (end = page.find("\r\n", from)) != std::string::npos; from = end + 2) {
      lines.push_back(page.substr(from, end - from));
    }
    EXPECT_TRUE(page.ends_with("\r\n")) << "every line ends with CR LF";
    pages.push_back(lines);
  }
  EXPECT_EQ(start, text.size()) << "the last page ends with a form feed";
  return pages;
}

void ExpectPagedLikeThePrinterWants(const StockList& list,
                                    const std::vector<std::vector<std::string>>& pages) {
  std::vector<std::string> body;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    SCOPED_TRACE("page " + std::to_string(p + 1));
    ASSERT_GE(pages[p].size(), 4u);
    EXPECT_LE(pages[p].size(), kPageLines);
    EXPECT_TRUE(pages[p][0].ends_with("Page " + std::to_string(p + 1)));
    EXPECT_EQ(pages[p][0].size(), std::size_t(kListWidth));
    EXPECT_NE(pages[p][0].find("List of RN55 Resistors"), std::string::npos);
    EXPECT_EQ(pages[p][1], list.heading[1]);
    for (std::size_t i = 3; i < pages[p].size(); ++i) {
      // Blank lines are left out, so the comparison below covers the rows and the summary,
      // wherever the blanks fall.
      if (!pages[p][i].empty()) body.push_back(pages[p][i]);
    }
  }
  std::vector<std::string> expected;
  for (const auto& decade : list.decades) expected.insert(expected.end(), decade.begin(), decade.end());
  expected.push_back(list.summary);
  EXPECT_EQ(body, expected) << "every row printed once, in order";
}

TEST(PrinterPages, KeepsEachDecadeOnOnePage) {
  // Five decades of 96 values: 16 rows each, three to a 60-line page.
  std::vector<StockEntry> entries;
  // Values are in hundredths of an ohm: the first decade runs from 10.00 to 19.50 ohms, the fifth
  // from 100k to 195k.
  for (CentiOhms decade = 1000; decade <= 10'000'000; decade *= 10) {
    for (StockEntry& e : Values(decade, decade / 100, 96)) entries.push_back(e);
  }
  const StockList list = makelist(entries);
  ASSERT_EQ(list.decades.size(), 5u);
  const auto pages = Pages(PrinterText(list));
  ASSERT_EQ(pages.size(), 2u);
  ExpectPagedLikeThePrinterWants(list, pages);
  EXPECT_EQ(pages[0][3], list.decades[0][0]);
  EXPECT_EQ(pages[1][3], list.decades[3][0]) << "the fourth decade would be cut: it starts page 2";
}

TEST(PrinterPages, CutsADecadeLongerThanAPage) {
  const StockList list = makelist(Values(1000, 1, 900));  // 150 rows of 10.00 to 18.99 ohms
  const auto pages = Pages(PrinterText(list));
  // Two 60-line pages cannot hold 150 rows, so three is the least possible.
  ASSERT_EQ(pages.size(), 3u);
  ExpectPagedLikeThePrinterWants(list, pages);
}

}  // namespace
}  // namespace rn55

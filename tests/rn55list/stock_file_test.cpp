/*
 * Checks what ParseStockFile makes of the text of a stock file: entries with value, stock flag and
 * line number, or a ListError whose message names the fault. Three tests hand it text written out
 * here, two of them from tables of cases; the other reads the shipped file and takes its entries
 * on through makelist.
 */
#include "stock_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "error_text.h"
#include "list_error.h"
#include "stock_list.h"

namespace rn55 {
namespace {

TEST(StockFile, ReadsTheValuesBetweenBeginAndHistory) {
  const std::vector<StockEntry> entries = ParseStockFile(
      "Drawer 3: RN55, 1 %\r\n"
      "10.0 0 is not read here\r\n"
      "HISTORY before begin is heading text\r\n"
      "  BEGIN   # values from here\r\n"
      "\r\n"
      "10.0\t1\r\n"
      "# a note line\r\n"
      "4.99k,0   # ordered\r\n"
      "  1.00M ,  1\r\n"
      "History\r\n"
      "2024-01-02 counted 7 of 10.0, used 4.99k 0\r\n");
  ASSERT_EQ(entries.size(), 3u);
  // Values are in hundredths of an ohm: 10.0 gives 1000, and 4.99k is 4990 ohms or 499000.
  EXPECT_EQ(entries[0].value, 1000u);
  EXPECT_TRUE(entries[0].inStock);
  EXPECT_EQ(entries[0].line, 6);
  EXPECT_EQ(entries[1].value, 499000u);
  EXPECT_FALSE(entries[1].inStock);
  EXPECT_EQ(entries[2].value, 100'000'000u);
  EXPECT_EQ(entries[2].line, 9);
}

struct SavedForm {
  const char* name;
  const char* text;
  int lineOf10;  // where the two values stand
  int lineOf4k99;
};

TEST(StockFile, ReadsEveryLineEndAndAByteOrderMark) {
  // The same file as different editors save it.
  const SavedForm cases[] = {
      {"LF", "Drawer 3\nbegin\n10.0 1\n\n4.99k 0\nHISTORY\n1.00M 1\n", 3, 5},
      {"CR LF", "Drawer 3\r\nbegin\r\n10.0 1\r\n\r\n4.99k 0\r\nHISTORY\r\n1.00M 1\r\n", 3, 5},
      {"CR alone", "Drawer 3\rbegin\r10.0 1\r\r4.99k 0\rHISTORY\r1.00M 1\r", 3, 5},
      {"mixed, no end on the last line", "Drawer 3\rbegin\r\n10.0 1\n\r\n4.99k 0\rHISTORY", 3, 5},
      {"byte order mark, CR alone", "\xEF\xBB\xBF" "Drawer 3\rbegin\r10.0 1\r\r4.99k 0\rHISTORY\r", 3, 5},
      {"byte order mark just before begin", "\xEF\xBB\xBF" "begin\r\n10.0 1\r\n4.99k 0", 2, 3},
  };
  for (const SavedForm& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<StockEntry> entries;
    // Caught here so that an error in one case is reported and the remaining cases still run.
    try {
      entries = ParseStockFile(c.text);
    } catch (const ListError& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].value, 1000u);
    EXPECT_EQ(entries[0].line, c.lineOf10);
    EXPECT_EQ(entries[1].value, 499000u);
    EXPECT_EQ(entries[1].line, c.lineOf4k99);
  }
}

TEST(StockFile, TheShippedFileIsReadWhole) {
  // The shipped file is also the fuzz target's seed: it must reach the list and its pages.
  std::ifstream in(RN55LIST_SHIPPED_STOCK_FILE, std::ios::binary);
  ASSERT_TRUE(in) << RN55LIST_SHIPPED_STOCK_FILE;
  // The extra parentheses around the first iterator keep this from being read as the declaration
  // of a function.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The counts are those of the shipped file, so adding a value or changing a flag there changes
  // this text.
  EXPECT_EQ(makelist(ParseStockFile(text)).summary, "481 values, 156 in stock.");
}

struct BrokenFile {
  const char* name;
  const char* text;
  const char* message;
};

// Repeats are found by value, not by spelling: 4.99k repeats 4990. Unprintable bytes are quoted as
// hex codes, and the 40 digits of the long line are cut to 30 and three dots.
TEST(StockFile, NamesTheFileAndTheLineOfEachFault) {
  const BrokenFile cases[] = {
      {"empty", "",
       "RN55.DAT: no \"begin\" line (the values start after a line holding only the word begin)"},
      {"no begin", "10.0 1\n",
       "RN55.DAT: no \"begin\" line (the values start after a line holding only the word begin)"},
      {"no values", "head\nbegin\n\nHISTORY\n10.0 1\n",
       "RN55.DAT line 2: no values follow the \"begin\" line"},
      {"bad value", "begin\n10.0 1\n10,2x 1\n",
       "RN55.DAT line 3: expected a value and a stock flag (1 or 0), not \"10,2x 1\""},
      {"bad figures", "begin\n1O.2 1\n",
       "RN55.DAT line 2: \"1O.2\" is not a value in ohms (values are written like 10.2, 4990, 4.99k or "
       "1.00M)"},
      {"bad flag", "begin\r\n10.2 yes\r\n",
       "RN55.DAT line 2: \"yes\" is not a stock flag: 1 is in stock, 0 is not"},
      {"no flag", "begin\n10.2\n",
       "RN55.DAT line 2: expected a value and a stock flag (1 or 0), not \"10.2\""},
      {"too large", "begin\n2000M 1\n",
       "RN55.DAT line 2: \"2000M\" is larger than 999M, the largest value the list shows"},
      {"twice", "begin\n4990 1\n10.2 0\n4.99k 0\n",
       "RN55.DAT line 4: the value 4990 is listed again (first on line 2)"},
      {"garbage", "begin\n\x01\xff\x1b[2J 1\n",
       "RN55.DAT line 2: \"\\x01\\xFF\\x1B[2J\" is not a value in ohms"},
      {"long line", "begin\n1234567890123456789012345678901234567890 1\n",
       "RN55.DAT line 2: \"123456789012345678901234567890...\" is not a value in ohms"},
  };
  for (const BrokenFile& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string message = test::ErrorText<ListError>([&] { ParseStockFile(c.text); });
    // Only the start is compared, as some cases leave out the end of the message.
    EXPECT_EQ(message.substr(0, std::string(c.message).size()), c.message);
  }
}

}  // namespace
}  // namespace rn55

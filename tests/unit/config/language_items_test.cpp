/*
 * Loads language files built in memory into a message table and checks the error number and the
 * entries left behind. Each item becomes the next message, and the last one must give the number
 * of items, itself included. The table lives through a whole test, so a second load shows what it
 * overwrites and what it leaves.
 */
#include "config/language_items.h"

#include <gtest/gtest.h>

#include <string>

#include "unit/config/error_number.h"

namespace qm {
namespace {

using testing::ErrorNumberOf;

// `texts` numbered texts ("<prefix> 0", ...), one per line, then `count` and `tail`.
std::string LanguageFile(int texts, int count, const std::string& prefix = "Text",
                         const std::string& tail = "\r\n") {
  // The count is passed separately from the number of texts so that a test can make them disagree;
  // 240 texts need 241.
  std::string content;
  for (int k = 0; k < texts; ++k) content += prefix + " " + std::to_string(k) + "\r\n";
  return content + std::to_string(count) + tail;
}

struct LanguageFileTest : ::testing::Test {
  int load(const std::string& content) {
    return ErrorNumberOf([&] { ReadLanguageItems(content, table); });
  }
  MessageTable table;
};

TEST_F(LanguageFileTest, TheCountItemMustNumberEveryItem) {
  // A blank line after the count adds an empty item, so 241 no longer fits and gives 80. A count
  // cut off by the end of the data gives 62 instead.
  const struct {
    std::string name, content;
    int error;
  } cases[] = {
      {"240 texts, count 241", LanguageFile(240, 241), 0},
      {"Ctrl-Z after the count", LanguageFile(240, 241, "Text", "\r\n\x1a"), 0},
      {"240 texts, count 240", LanguageFile(240, 240), 80},
      {"count without line end", LanguageFile(240, 241, "Text", ""), 62},
      {"blank line after the count", LanguageFile(240, 241, "Text", "\r\n\r\n"), 80},
      {"no items", "", 80},
      {"only Ctrl-Z", "\x1a", 80},
  };
  for (const auto& c : cases) EXPECT_EQ(load(c.content), c.error) << c.name;
}

TEST_F(LanguageFileTest, ItemKBecomesMessageKAndTheCountFollows) {
  ASSERT_EQ(load(LanguageFile(240, 241)), 0);
  EXPECT_EQ(table(0), "Text 0");
  EXPECT_EQ(table(239), "Text 239");
  // The count is stored like any other item, as the text behind the last message.
  EXPECT_EQ(table(240), "241");
  EXPECT_EQ(table(241), "");
}

TEST_F(LanguageFileTest, AFailedCountKeepsTheTextsRead) {
  EXPECT_EQ(load(LanguageFile(240, 240, "New")), 80);
  EXPECT_EQ(table(17), "New 17");
}

TEST_F(LanguageFileTest, CommasSplitUnquotedTexts) {
  EXPECT_EQ(load("\"zero\"\r\n\"Yes, go\"\r\n3\r\n"), 0);
  EXPECT_EQ(table(1), "Yes, go");
  // Unquoted, the comma makes two messages and the count no longer fits.
  EXPECT_EQ(load("zero\r\nNo, stop\r\n3\r\n"), 80);
  EXPECT_EQ(table(1), "No");
  EXPECT_EQ(table(2), "stop");  // blanks before an item are skipped
}

TEST_F(LanguageFileTest, AShorterLanguageLeavesTheLaterEntriesOfALongerOne) {
  ASSERT_EQ(load(LanguageFile(249, 250, "First")), 0);
  ASSERT_EQ(load(LanguageFile(240, 241, "Second")), 0);
  EXPECT_EQ(table(239), "Second 239");
  EXPECT_EQ(table(240), "241");
  // The second load writes entries 0 to 240 only, so 241 to 249 still come from the first.
  EXPECT_EQ(table(241), "First 241");
  EXPECT_EQ(table(249), "250");
}

TEST_F(LanguageFileTest, NeverWritesPastTheTable) {
  ASSERT_EQ(load(LanguageFile(300, 301)), 0);  // fills the table exactly
  EXPECT_EQ(table(300), "301");
  // The count is right here, but 301 texts already fill entries 0 to 300 and the count itself has
  // no room.
  EXPECT_EQ(load(LanguageFile(301, 302, "More")), 80);
  EXPECT_EQ(table(300), "More 300");
}

}  // namespace
}  // namespace qm

#include "config/item_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "unit/config/error_number.h"

namespace qm {
namespace {

using testing::ErrorNumberOf;

struct TextItemCase {
  std::string data;
  std::vector<std::string> items;
  int errorAfter;  // error of one more read after the items, 0: the reader is at its end
  CutItem cut = CutItem::Ends;
};

TEST(ItemReader, TextItemsSeparatorsAndEnds) {
  const std::string longLine(300, 'x');
  const TextItemCase cases[] = {
      {"  \"A,B\"  ,C\r\n", {"A,B", "C"}, 0},
      {"ABC  \r\n", {"ABC  "}, 0},               // trailing blanks stay
      {"\t A\r\n", {"\t A"}, 0},                 // only blanks are skipped before an item
      {"\"two\r\nlines\"\r\n", {"two\r\nlines"}, 0},
      {"\"\",\"\"\r\n", {"", ""}, 0},             // empty texts
      {"A\r\n\n\nB\r\n", {"A", "B"}, 0},          // CR and any LFs
      {"A\n\r\n\rB\r\n", {"A", "B"}, 0},          // LF and any CRs and LFs
      {"A\r\r\nB\r\n", {"A", "", "B"}, 0},        // a second CR starts an empty item
      {"\"AB\"X,Y\r\n", {"AB", "X", "Y"}, 0},     // a character after the quote starts the next item
      {"\"AB\"  \t\r\nC\r\n", {"AB", "C"}, 0},
      {longLine + "\r\n", {std::string(255, 'x'), std::string(45, 'x')}, 0},
      {"A,B\x1a", {"A", "B"}, 0},                 // Ctrl-Z ends an item
      {"A\r\n\x1a junk", {"A"}, 0},              // nothing after Ctrl-Z is read
      {"\"open\x1a", {"open"}, 0},
      {"\"AB\"", {"AB"}, 0},                      // a closed quote ends the item
      {"", {}, 62},
      {"\x1a", {}, 62},
      {"A\r\n", {"A"}, 62},
      {"   ", {}, 62},                            // blanks only: the item never starts
      // The end of the data ends an item that has begun...
      {"A", {"A"}, 0},
      {"A,B", {"A", "B"}, 0},
      {"\"open", {"open"}, 0},
      {"AB  ", {"AB  "}, 0},
      {std::string(255, 'x'), {std::string(255, 'x')}, 0},
      // ...unless the file must end every item itself.
      {"A", {}, 62, CutItem::InputPastEnd},
      {"A,B", {"A"}, 62, CutItem::InputPastEnd},
      {"\"open", {}, 62, CutItem::InputPastEnd},
      {std::string(255, 'x'), {}, 62, CutItem::InputPastEnd},
      {"A,B\x1a", {"A", "B"}, 0, CutItem::InputPastEnd},  // Ctrl-Z is an end the file wrote
      {"A\r\n", {"A"}, 62, CutItem::InputPastEnd},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    ItemReader reader(c.data, c.cut);
    for (const auto& item : c.items) EXPECT_EQ(reader.ReadTextItem(), item);
    if (c.errorAfter == 0) {
      EXPECT_TRUE(reader.atEnd());
    } else {
      EXPECT_EQ(ErrorNumberOf([&] { reader.ReadTextItem(); }), c.errorAfter);
    }
  }
}

TEST(ItemReader, NumberItemsStopAtBlanks) {
  ItemReader reader(" 12 34\r\n 7 ,8,x\r\n&H1F\r\n");
  for (double expected : {12.0, 34.0, 7.0, 8.0, 0.0, 31.0}) EXPECT_EQ(reader.ReadNumberItem(), expected);
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(ErrorNumberOf([&] { reader.ReadNumberItem(); }), 62);
}

TEST(ItemReader, ANumberCutByTheEndOfTheData) {
  EXPECT_EQ(ItemReader("241").ReadNumberItem(), 241);
  EXPECT_EQ(ErrorNumberOf([] { ItemReader("241", CutItem::InputPastEnd).ReadNumberItem(); }), 62);
  EXPECT_EQ(ItemReader("241\x1a", CutItem::InputPastEnd).ReadNumberItem(), 241);
}

}  // namespace
}  // namespace qm

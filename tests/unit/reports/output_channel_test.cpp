#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "platform/runtime_error.h"
#include "platform/screen_buffer.h"
#include "reports/output_channel.h"
#include "unit/config/error_number.h"

namespace qm {
namespace {

using testing::ErrorNumberOf;

struct PrinterChannel {
  explicit PrinterChannel(int width) {
    printer.open("LPT1:");
    channel.openPrinter(printer, width);
  }
  // Everything the port has been given once the channel hands over what it holds.
  std::string sent() {
    channel.flush();
    return printer.bytes;
  }
  fake::FakePrinter printer;
  ChannelState state;
  OutputChannel channel{state};
};

// The line rule on a 10-character printer line; items are written in order.
TEST(OutputChannel, EndsLinesByTheLineRule) {
  const struct {
    const char* what;
    std::vector<std::string> items;
    std::string bytes;
  } cases[] = {
      {"items that fit share the line", {"abc", "def"}, "abcdef"},
      {"an item that does not fit starts a new line", {"abcdef", "ghijk"}, "abcdef\r\nghijk"},
      {"reaching the width ends the line at once", {"abcde", "fghij"}, "abcdefghij\r\n"},
      {"a full line then the next item", {"abcdefghij", "k"}, "abcdefghij\r\nk"},
      {"an item longer than the line is not preceded by a line end",
       {"ab", "cdefghijklmn"}, "abcdefghij\r\nklmn"},
      {"a long item at the line start breaks at every width",
       {"abcdefghijklmnopqrstuv"}, "abcdefghij\r\nklmnopqrst\r\nuv"},
      {"an empty item writes nothing", {"abcdefghi", ""}, "abcdefghi"},
  };
  for (const auto& c : cases) {
    PrinterChannel out(10);
    for (const std::string& item : c.items) out.channel.text(item);
    EXPECT_EQ(out.sent(), c.bytes) << c.what;
  }
}

TEST(OutputChannel, BlanksAreOneItemAndNoneForACountBelowOne) {
  PrinterChannel out(10);
  out.channel.text("abcdefg");
  out.channel.blanks(4);  // does not fit: a new line first
  out.channel.blanks(0);
  out.channel.blanks(-3);
  out.channel.text("x");
  EXPECT_EQ(out.sent(), "abcdefg\r\n    x");
}

// Controls and code bytes count no column, so a line around them still ends
// at the width; an explicit line end starts the count again.
TEST(OutputChannel, ControlsAndCodesCountNoColumn) {
  PrinterChannel out(10);
  out.channel.text("abcd");
  out.channel.code("\x1b\x45");
  out.channel.control('\f');
  out.channel.text("efghij");
  out.channel.text("klm");
  out.channel.newLine();
  out.channel.text("\x81\xdb\xf9");  // code page 437 bytes go out as they are
  EXPECT_EQ(out.sent(), "abcd\x1b\x45\fefghij\r\nklm\r\n\x81\xdb\xf9");
  EXPECT_EQ(out.channel.column(), 3);
}

// Items laid out beforehand give the bytes and the column of the same items
// one by one, their code bytes counting no column; the screen has no room
// for them, since every item there goes through the line rule.
TEST(OutputChannel, LaidOutItemsAsOneByOne) {
  PrinterChannel out(10);
  out.channel.text("ab");
  EXPECT_EQ(out.channel.room(), 8);
  out.channel.laidOut("cd\x1b\x45" "ef", 4);
  EXPECT_EQ(out.channel.column(), 6);
  out.channel.text("ghij");
  EXPECT_EQ(out.sent(), "abcd\x1b\x45" "efghij\r\n");
  ScreenBuffer screen(25, 80);
  ChannelState state;
  OutputChannel channel(state);
  channel.openScreen(screen, 80);
  EXPECT_EQ(channel.room(), 0);
}

// Table and chart rows are written at width 400 and end with explicit line
// ends; the width set back applies to the next item at once.
TEST(OutputChannel, WidthFourHundredAndBack) {
  PrinterChannel out(80);
  {
    const OutputChannel::RowWidth rows(out.channel);
    for (int i = 0; i < 3; ++i) out.channel.text(std::string(100, 'a' + i));
    EXPECT_EQ(out.channel.column(), 300);
  }
  out.channel.text("x");
  EXPECT_EQ(out.sent(), std::string(100, 'a') + std::string(100, 'b') + std::string(100, 'c') +
                            "\r\nx");
}

// An error inside the rows (here the port refusing a chunk) gives the line
// its width back as well.
TEST(OutputChannel, RowWidthComesBackAfterAnError) {
  PrinterChannel out(80);
  out.printer.failWrite = kOutOfPaper;
  EXPECT_EQ(ErrorNumberOf([&] {
              const OutputChannel::RowWidth rows(out.channel);
              EXPECT_EQ(out.channel.lineWidth(), 400);
              for (;;) {
                out.channel.text(std::string(300, 'a'));
                out.channel.newLine();
              }
            }),
            kOutOfPaper);
  EXPECT_EQ(out.channel.lineWidth(), 80);
}

// The port gets whole lines in chunks, not one write per item or per line;
// a flush (before the program waits for the operator) hands over the rest.
TEST(OutputChannel, PrinterGetsWholeLinesInChunks) {
  PrinterChannel out(80);
  out.channel.text("  label____value");
  out.channel.newLine();
  out.channel.control('\n');
  out.channel.code("\x1b");
  EXPECT_TRUE(out.printer.writes.empty());
  const std::string line(78, 'x');
  while (out.printer.writes.empty()) {
    out.channel.text(line);
    out.channel.newLine();
  }
  ASSERT_EQ(out.printer.writes.size(), 1u);
  const std::string& chunk = out.printer.writes[0];
  EXPECT_GE(chunk.size(), OutputChannel::kPrinterChunk);
  EXPECT_EQ(chunk.substr(0, 20), "  label____value\r\n\n\x1b");
  EXPECT_EQ(chunk.substr(chunk.size() - 2), "\r\n");  // ends with a whole line
  out.channel.text("held");
  out.channel.flush();
  EXPECT_EQ(out.printer.writes.back(), "held");
  out.channel.text("at close");
  out.channel.close();  // hands over what is held
  EXPECT_EQ(out.printer.writes.back(), "at close");
  EXPECT_FALSE(out.channel.isOpen());
}

TEST(OutputChannel, AClosedChannelIsError52) {
  ChannelState state;
  OutputChannel channel(state);
  EXPECT_EQ(ErrorNumberOf([&] { channel.text("x"); }), kBadFileNumber);
  EXPECT_EQ(ErrorNumberOf([&] { channel.newLine(); }), kBadFileNumber);
  EXPECT_EQ(ErrorNumberOf([&] { channel.control('\f'); }), kBadFileNumber);
}

TEST(OutputChannel, PrinterFailureReachesTheCaller) {
  PrinterChannel out(10);
  out.printer.failWrite = kOutOfPaper;
  out.channel.text("abc");
  out.channel.newLine();
  EXPECT_EQ(ErrorNumberOf([&] { out.channel.flush(); }), kOutOfPaper);
}

// The screen end keeps its own column count: a line as wide as the screen
// ends with exactly one move to the next row, never a blank row.
TEST(OutputChannel, ScreenLineAsWideAsTheScreenMovesOneRow) {
  ScreenBuffer screen(25, 80);
  ChannelState state;
  OutputChannel channel(state);
  channel.openScreen(screen, 80);
  channel.text(std::string(30, 'a'));
  channel.text(std::string(50, 'b'));
  channel.text("next");
  channel.text(std::string(77, 'c'));  // does not fit after "next": row 3
  EXPECT_EQ(screen.rowText(1), std::string(30, 'a') + std::string(50, 'b'));
  EXPECT_EQ(screen.rowText(2).substr(0, 5), "next ");
  EXPECT_EQ(screen.rowText(3).substr(0, 78), std::string(77, 'c') + " ");
  EXPECT_EQ(screen.cursorRow(), 3);
  EXPECT_EQ(screen.cursorCol(), 78);
}

// The screen has no paper: code bytes, form feeds and line feeds leave no
// mark on it, and the printer's line width of 400 does not switch off the
// screen's automatic line end.
TEST(OutputChannel, ScreenIgnoresPrinterOnlyOutput) {
  ScreenBuffer screen(25, 80);
  ChannelState state;
  OutputChannel channel(state);
  channel.openScreen(screen, 80);
  channel.text("ab");
  channel.code("\x1b\x45");
  channel.control('\f');
  channel.control('\n');
  const OutputChannel::RowWidth rows(channel);
  channel.text(std::string(78, 'c'));
  channel.text("d");
  EXPECT_EQ(screen.rowText(1), "ab" + std::string(78, 'c'));
  EXPECT_EQ(screen.rowText(2).substr(0, 2), "d ");
  EXPECT_EQ(channel.lineWidth(), 80);
}

}  // namespace
}  // namespace qm

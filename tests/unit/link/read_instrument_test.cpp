/*
 * Runs ReadInstrument against a fake serial line with an acknowledgement-paced instrument, and
 * checks the wire log, the fake clock, the screen and the data set it leaves. A test loads a
 * configuration block and readings, queues the keys in advance and calls read(), which gives 0 for
 * a normal return or the number of the menu it was thrown to. The expected byte counts share one
 * sum: two wake-up bytes, 34 block bytes, then one acknowledgement for each reading byte taken.
 * Handlers hung on the fake line or display must be set before read(), since the whole exchange
 * runs inside that call.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "link/link_fixture.h"

namespace qm {
namespace {

using std::chrono::milliseconds;
using test::LinkFixture;
using test::OneByteBlock;
using test::TwoByteBlock;

std::vector<std::string> repeated(const std::string& what, int n) { return std::vector<std::string>(n, what); }

// Appends the parts in order, so an expected wire log can mix entries written out singly with runs
// made by repeated().
std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

TEST(ReadInstrument, NormalReadPutsExactlyTheWakeUpAndOneAcknowledgementPerByteOnTheWire) {
  LinkFixture f;
  f.instrument(OneByteBlock(3), {7, 0, 255});
  f.os.keys.press("\r\r\r\r");  // wake-up Enter, completion Enter, two identification texts kept
  EXPECT_EQ(f.read(), 0);

  // The port is opened twice: once to send the two wake-up bytes, then again for the data. The 37
  // acknowledgements are 34 for the block and 3 for the readings.
  EXPECT_EQ(f.wire(), joined({{"open", "DTR on", "RTS on", "send 00", "send 00", "DTR off", "RTS off", "close",
                               "open", "DTR on", "RTS on"},
                              repeated("send 00", 34 + 3)}));
  // In this log entry 0 is the first open, 3 the first wake-up byte, 7 the close and 8 the second
  // open; an extra entry in the sequence would shift these indexes.
  const auto& t = f.os.serial.logTimes;
  EXPECT_EQ(t[3] - t[0], milliseconds{250});   // the wake-up bytes a quarter second after opening
  EXPECT_EQ(t[8] - t[7], milliseconds{2000});  // closed for two seconds
  EXPECT_EQ(f.os.serial.log[0], "open COM1:9600,N,8,1,DS,CD,CS100");
  EXPECT_TRUE(f.os.serial.isOpen());  // stays open until the next menu closes the channels

  const DataSet& d = f.p.data;
  EXPECT_EQ(d.dataSetName, "M61");
  EXPECT_EQ(std::vector<std::int16_t>(d.readings.begin(), d.readings.begin() + 3), (std::vector<std::int16_t>{7, 0, 255}));
  EXPECT_EQ(d.configBlock[0], 81);
  EXPECT_EQ(d.idText2, "POINT");
  EXPECT_EQ(d.idText3, "NR");
  EXPECT_EQ(d.transferDate, f.p.clock.dateText().substr(0, 10));
  EXPECT_FALSE(f.p.setupChanged);
}

// The high byte comes first: 0x03 0xE8 is 1000 and 0x80 0x00 is -32768. In the inverted case each
// byte is complemented before the pair is joined, so 0x00 0x01 becomes 0xFF 0xFE, which is -2.
TEST(ReadInstrument, TwoByteReadingsAreSignedAndEveryByteMayBeInverted) {
  struct Case {
    bool invert;
    std::vector<std::uint8_t> bytes;
    std::vector<std::int16_t> readings;
  } cases[] = {
      {false, {0x03, 0xE8, 0x80, 0x00, 0xFF, 0xFF}, {1000, -32768, -1}},
      {true, {0x00, 0x01, 0xFC, 0x17, 0x00, 0x00}, {-2, 1000, -1}},
  };
  for (const Case& c : cases) {
    LinkFixture f;
    f.p.setup.invertReceivedBytes = c.invert ? -1 : 0;
    // With inversion on, the block travels complemented as well, so it is prepared that way here;
    // byte 0 must still be stored as 144, its plain value.
    std::vector<std::uint8_t> block = TwoByteBlock(3);
    if (c.invert)
      for (auto& b : block) b = static_cast<std::uint8_t>(255 - b);
    f.instrument(block, c.bytes);
    f.os.keys.press("\r\r\r\r");
    ASSERT_EQ(f.read(), 0);
    EXPECT_EQ(f.p.data.configBlock[0], 144);
    EXPECT_EQ(std::vector<std::int16_t>(f.p.data.readings.begin(), f.p.data.readings.begin() + 3), c.readings);
    EXPECT_EQ(f.os.serial.sent.size(), 2u + 34 + 6);  // each byte of a pair acknowledged on its own
  }
}

// One-byte readings are unsigned: 0x00 on the wire becomes 255 and not -1, and 0xFF becomes 0.
TEST(ReadInstrument, OneByteReadingsAreInvertedWhenTheSetupSaysSo) {
  LinkFixture f;
  f.p.setup.invertReceivedBytes = -1;
  std::vector<std::uint8_t> block = OneByteBlock(2);
  for (auto& b : block) b = static_cast<std::uint8_t>(255 - b);
  f.instrument(block, {0x00, 0xFF});
  f.os.keys.press("\r\r\r\r");
  ASSERT_EQ(f.read(), 0);
  EXPECT_EQ(f.p.data.readings[0], 255);
  EXPECT_EQ(f.p.data.readings[1], 0);
}

// The limit is inclusive: a byte after exactly 500 ms is accepted, one after 501 ms is not.
// Indexes 0 to 33 are the block and 34 is the first reading byte, so 35 is the second reading with
// one-byte data but the low half of the first pair with two-byte data.
TEST(ReadInstrument, APauseOfMoreThanHalfASecondBeforeAnyByteIsATimeOut) {
  struct Case {
    const char* where;
    bool twoByte;
    size_t index;  // of the late byte in the exchange
    int delay;
    bool timedOut;
  } cases[] = {
      {"first byte in time", false, 0, 500, false},
      {"first byte late", false, 0, 501, true},
      {"inside the block", false, 20, 501, true},
      {"inside the readings", false, 35, 501, true},
      {"second byte of a pair", true, 35, 501, true},
      {"second byte of a pair in time", true, 35, 500, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    LinkFixture f;
    // Both forms send the same 38 bytes, as four single readings or as two pairs, so one index
    // means the same place on the wire in either.
    f.instrument(c.twoByte ? TwoByteBlock(2) : OneByteBlock(4), {1, 2, 3, 4});
    (c.index == 0 ? f.qm7.firstDelay : f.qm7.gaps[c.index]) = milliseconds{c.delay};
    f.os.keys.press("\r\r\r\r");
    const int menu = f.read();
    if (!c.timedOut) {
      EXPECT_EQ(menu, 0);
      continue;
    }
    EXPECT_EQ(menu, kMainMenu);
    EXPECT_EQ(f.shownRow(5), std::string(38, ' ') + "M6");  // centred on column 40
    EXPECT_EQ(f.shownRow(12), "M7");
    EXPECT_EQ(f.shownRow(14), "M9");
    // shownRow still finds the message that row no longer has, so the two checks together prove
    // that it was shown and then removed.
    EXPECT_EQ(f.row(12), "");  // cleared after the Enter
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_EQ(f.p.data.dataSetName, "None");
    EXPECT_FALSE(f.os.serial.isOpen());
    // The late byte's index equals the number of bytes taken before it: at index 35 that is 34 of
    // the block and one reading byte, which with the wake-up makes 37 sent.
    EXPECT_EQ(f.os.serial.sent.size(), 2 + c.index);  // nothing after the late byte was acknowledged
  }
}

// The dump comes before any judgement of the block's kind, so even kind 7 is displayed. It ends in
// the main menu instead of returning, and leaves no data set behind.
TEST(ReadInstrument, AnOwedRawDumpShowsTheBlockAsItCameAndTakesNoReadings) {
  struct Case {
    const char* what;
    int kind;  // block byte 0; 7 is of no known instrument
  } cases[] = {{"a known kind", 81}, {"a refused kind", 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkFixture f;
    f.mode = ReadMode::RawDump;
    std::vector<std::uint8_t> block = OneByteBlock(3);
    block[0] = static_cast<std::uint8_t>(c.kind);
    f.instrument(block, {7, 8, 9});
    f.os.keys.press("\r\r");  // the wake-up's Enter, then the dump's
    EXPECT_EQ(f.read(), kMainMenu);
    // Eight columns a byte, the first two as they came.
    const auto column = [](int value) { return std::string(8 - std::to_string(value).size(), ' ') + std::to_string(value); };
    // Sixteen characters cover two columns of eight; kind 81 gives six blanks and "81".
    EXPECT_EQ(f.shownRow(1).substr(0, 16), column(c.kind) + column(block[1]));
    EXPECT_EQ(f.os.serial.sent.size(), 2u + 34u);  // the block acknowledged, no reading asked for
    EXPECT_FALSE(f.p.link.rawDumpOwed);
    EXPECT_EQ(f.p.data.dataSetName, "None");
  }
}

TEST(ReadInstrument, TheTransferScreenShowsDateAndTimeUnderItsHeadingWhileReadingsCome) {
  LinkFixture f;
  f.instrument(OneByteBlock(1), {9});
  std::vector<std::string> shown;
  // Wraps the handler that instrument() has attached, so it must be installed after that call. The
  // earlier handler runs first to keep the exchange going; the rows are then copied at byte 37,
  // the acknowledgement of the single reading.
  f.os.serial.onSend = [&, inner = f.os.serial.onSend](fake::FakeSerialLine& l, std::uint8_t b) {
    inner(l, b);
    if (l.sent.size() == 2 + 34 + 1)
      for (int r = 10; r <= 13; ++r) shown.push_back(f.row(r));
  };
  f.os.keys.press("\r\r\r\r");
  ASSERT_EQ(f.read(), 0);
  const std::string indent(37, ' ');  // M69 centred on column 40
  EXPECT_EQ(shown, (std::vector<std::string>{indent + "M69", "", indent + "M19:  " + f.p.data.transferDate,
                                             indent + "M20:  " + f.p.data.transferTime}));
}

// With 15 ms a reading, the 17th is the first beyond a quarter second (255 ms), so 40 readings in
// 600 ms give drawings near 0, 17, 34 and 40. That is where the minimum of four comes from.
TEST(ReadInstrument, TheProgressLineIsDrawnAfterAcknowledgementsAtMostFourTimesASecondAndAtTheEnd) {
  struct Drawing {
    milliseconds at;
    size_t acknowledged;  // bytes sent by then
    std::string line;
  };
  for (const bool twoByte : {false, true}) {
    SCOPED_TRACE(twoByte ? "two-byte readings" : "one-byte readings");
    LinkFixture f;
    const int count = 40, bytesPerReading = twoByte ? 2 : 1;
    f.instrument(twoByte ? TwoByteBlock(count) : OneByteBlock(count), std::vector<std::uint8_t>(80, 5));
    f.qm7.pace = milliseconds{15};  // a reading every 15 or 30 ms after its acknowledgement
    std::vector<Drawing> drawings;
    // Each presented screen that has the progress line counts as a drawing, even if the line is
    // unchanged, so a needless repeat would fail the spacing check below.
    f.os.display.onPresent = [&](const ScreenBuffer& screen) {
      std::string line = screen.rowText(15);
      // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is
      // erased.
      line.erase(line.find_last_not_of(' ') + 1);
      if (line.find(" / 40 ") != std::string::npos)
        drawings.push_back({f.os.clock.now, f.os.serial.sent.size(), line});
    };
    f.os.keys.press("\r\r\r\r");
    ASSERT_EQ(f.read(), 0);

    ASSERT_GE(drawings.size(), 4u);
    const size_t blockDone = 2 + 34;
    // A 64-column line centred on column 40 starts in column 8.
    EXPECT_EQ(drawings.front().line, std::string(7, ' ') + " 0 / 40    0%  " + std::string(40, '\xB0') + "  -:--:--");
    EXPECT_EQ(drawings.back().line, std::string(7, ' ') + "40 / 40  100%  " + std::string(40, '\xDB') + "  0:00:00");
    const milliseconds readingTime = bytesPerReading * f.qm7.pace;
    for (size_t k = 0; k < drawings.size(); ++k) {
      SCOPED_TRACE(drawings[k].line);
      // stoi skips the leading blanks and stops at the space before the slash: " 0 / 40" gives 0.
      const int shown = std::stoi(drawings[k].line);
      // Only whole, acknowledged readings: never while a byte awaits its acknowledgement.
      EXPECT_EQ(drawings[k].acknowledged, blockDone + static_cast<size_t>(shown * bytesPerReading));
      // The first drawing has no predecessor, and the final one at 40 is due at once, however
      // recent the last was.
      if (k == 0 || shown == count) continue;
      const milliseconds since = drawings[k].at - drawings[k - 1].at;
      EXPECT_GE(since, milliseconds{250});
      EXPECT_LT(since, milliseconds{250} + readingTime);  // the first reading after the quarter second
    }
  }
}

TEST(ReadInstrument, TheInstrumentStoppingAfterTheBlockLeavesNoDataSet) {
  LinkFixture f;
  // A name set beforehand shows that a failed read gives up the earlier data set, and not just
  // that none was there.
  f.p.data.dataSetName = "OLD";
  f.instrument(OneByteBlock(5), {1, 2, 3, 4, 5});
  f.qm7.stopAfter = 34;
  f.os.keys.press("\r\r");
  EXPECT_EQ(f.read(), kMainMenu);
  EXPECT_EQ(f.os.serial.sent.size(), 2u + 34);
  EXPECT_EQ(f.p.data.dataSetName, "None");
  EXPECT_EQ(f.shownRow(12), "M7");
}

// The first opening fails with error 64 and the second succeeds without the options after the stop
// bit. The shortened text replaces comOpenString, so it is what remains in the program afterwards.
TEST(ReadInstrument, ARefusedOpenTextIsTriedOnceMoreInItsPlainForm) {
  LinkFixture f;
  f.instrument(OneByteBlock(1), {1});
  f.os.serial.openFailures = {64};
  f.os.keys.press("\r\r\r\r");
  EXPECT_EQ(f.read(), 0);
  EXPECT_EQ(f.os.serial.log[0], "open COM1:9600,N,8,1");
  EXPECT_EQ(f.p.comOpenString, "COM1:9600,N,8,1");
  EXPECT_EQ(f.p.data.dataSetName, "M61");
}

TEST(ReadInstrument, ModemLineAndDeviceFailuresAreReportedWithTheirPlace) {
  struct Case {
    const char* what;
    std::function<void(LinkFixture&)> arrange;
    std::vector<std::string> screen;  // rows 1 on, as far as given
  } cases[] = {
      {"CTS missing at the wake-up", [](LinkFixture& f) { f.os.serial.cts = false; },
       {"M45 502", "M66", "M67", "M68"}},
      {"CTS missing later", [](LinkFixture& f) {
         // The count already includes the opening in progress: CTS is present at opening 1, the
         // wake-up, and gone at opening 2, which moves the reported place from 502 to 504.
         f.os.serial.onOpen = [inner = f.os.serial.onOpen](fake::FakeSerialLine& l) {
         l.cts = l.opens < 2;
         inner(l);
       };
       },
       {"M45 504"}},
      {"device unavailable", [](LinkFixture& f) { f.os.serial.openFailures = {68}; }, {"M187  501"}},
      {"adapter unplugged during the block", [](LinkFixture& f) {
         f.os.serial.onOpen = [](fake::FakeSerialLine& l) {
           if (l.opens == 2) l.receiveFailure = 57;
         };
       },
       {"M50 504"}},
      {"fallback refused too", [](LinkFixture& f) { f.os.serial.openFailures = {64, 64}; }, {"M52", "", "M60"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LinkFixture f;
    f.instrument(OneByteBlock(1), {1});
    // Must follow instrument(), because one case wraps the onOpen handler found there and calls it
    // without checking that it is set.
    c.arrange(f);
    f.os.keys.press("\r");
    EXPECT_EQ(f.read(), kMainMenu);
    for (size_t r = 0; r < c.screen.size(); ++r) EXPECT_EQ(f.row(static_cast<int>(r) + 1), c.screen[r]);
    // Only the wake-up's Enter is queued: the error text waits for no key, and keepScreen has to
    // be set for the menu that follows.
    EXPECT_TRUE(f.p.menu.keepScreen);
    EXPECT_FALSE(f.os.serial.isOpen());
  }
}

// The number after CS is the wait in milliseconds; without it the wait is 1000. The clock
// therefore ends at 450 or 1350, and no wake-up byte goes out.
TEST(ReadInstrument, CtsIsAwaitedForTheTimeTheOpenTextNames) {
  for (auto [text, waited] : {std::pair{"COM1:9600,N,8,1,DS,CD,CS100", 100}, {"COM1:9600,N,8,1", 1000}}) {
    LinkFixture f;
    f.p.comOpenString = text;
    f.os.serial.cts = false;
    f.os.keys.press("\r");
    EXPECT_EQ(f.read(), kMainMenu);
    EXPECT_EQ(f.os.clock.now.count(), 250 + waited + 100);  // the pause, the wait, the pause inside the Beep
    EXPECT_TRUE(f.os.serial.sent.empty());
  }
}

// Block bytes 3 and 4 are read as hexadecimal digits, 0x12 0x34 giving "1234". A typed text
// becomes the new default, while the third default stays "NR" because that text was not asked for.
// No key left pending proves there was no further question.
TEST(ReadInstrument, KindFortyNineTakesTheThirdTextFromTheBlockAndAsksOnlyTheSecond) {
  LinkFixture f;
  std::vector<std::uint8_t> block = OneByteBlock(1);
  block[0] = 49;
  block[3] = 0x12;
  block[4] = 0x34;
  f.instrument(block, {5});
  f.os.keys.press("\r\rA\r");  // the second text typed as A
  EXPECT_EQ(f.read(), 0);
  EXPECT_EQ(f.p.data.idText3, f.p.data.instrumentNumber);
  EXPECT_EQ(f.p.data.idText3, "1234");
  EXPECT_EQ(f.p.data.idText2, "A");
  EXPECT_EQ(f.p.setup.defaultIdText2, "A");
  EXPECT_EQ(f.p.setup.defaultIdText3, "NR");
  EXPECT_EQ(f.os.keys.pending(), 0u);
}

TEST(ReadInstrument, ABlockThatCannotBeDecodedIsReportedAndLeavesNoDataSet) {
  struct Case {
    int byte, value;
    std::string firstRow;
  } cases[] = {
      {7, 0, "M44"},           // no ticks per second: a division by zero
      {8, 0x80, "M58 6 M59"},  // an interval beyond 16 bits
  };
  for (const Case& c : cases) {
    LinkFixture f;
    std::vector<std::uint8_t> block = OneByteBlock(1);
    // A single byte is spoilt in an otherwise valid block, so the reported failure can come from
    // nothing else.
    block[static_cast<size_t>(c.byte)] = static_cast<std::uint8_t>(c.value);
    f.instrument(block, {5});
    f.os.keys.press("\r");
    EXPECT_EQ(f.read(), kMainMenu);
    EXPECT_EQ(f.row(1).substr(0, c.firstRow.size()), c.firstRow);
    EXPECT_EQ(f.p.data.dataSetName, "None");
  }
}

}  // namespace
}  // namespace qm

#include "exchange/exchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "support/instrument_blocks.h"

namespace qm {
namespace {

using std::chrono::milliseconds;
using test::OneByteBlock;
using test::TwoByteBlock;

// What the caller heard, in order.
struct Recorder : ExchangeObserver {
  explicit Recorder(fake::FakeSerialLine& serial) : serial(serial) {}
  void goAhead() override {
    heard.push_back("go ahead after " + std::to_string(serial.sent.size()) + (serial.isOpen() ? " open" : " closed"));
  }
  void reopening() override { heard.push_back(serial.isOpen() ? "reopening open" : "reopening closed"); }
  void blockProgress(int bytes, int of) override { block.push_back(std::to_string(bytes) + "/" + std::to_string(of)); }
  void readingsProgress(int n, int of) override { readings.push_back(std::to_string(n) + "/" + std::to_string(of)); }
  void blockAccepted(const DataSet& d) override {
    heard.push_back("accepted " + std::to_string(d.readingCount) + ", readings so far " + std::to_string(readings.size()));
  }
  bool liveReading(int counts) override {
    live.push_back(counts);
    return static_cast<int>(live.size()) < stopAfter;
  }
  fake::FakeSerialLine& serial;
  std::vector<std::string> heard, block, readings;
  std::vector<int> live;
  int stopAfter = 1000;
};

struct ExchangeFixture {
  void instrument(std::vector<std::uint8_t> block, const std::vector<std::uint8_t>& readings = {}) {
    block.insert(block.end(), readings.begin(), readings.end());
    qm7.bytes = std::move(block);
    qm7.attach(serial);
  }
  ExchangeResult<DataSet> read() { return ReadDataSet(line, DataSet{}, heard); }
  std::vector<std::string> wire() const {
    std::vector<std::string> out;
    for (const std::string& e : serial.log) out.push_back(e.rfind("open ", 0) == 0 ? "open" : e);
    return out;
  }

  fake::FakeClock clock;
  fake::FakeSerialLine serial{clock};
  ExchangeLine line{serial, clock, "COM1:9600,N,8,1,DS,CD,CS100"};
  fake::AckPacedInstrument qm7;
  Recorder heard{serial};
};

const ExchangeFailure& FailureOf(const ExchangeResult<DataSet>& r) { return std::get<ExchangeFailure>(r); }

std::vector<std::string> Acks(int n) { return std::vector<std::string>(static_cast<size_t>(n), "send 00"); }

TEST(Exchange, ATransferPutsTheWakeUpAndOneAcknowledgementPerByteOnTheWire) {
  ExchangeFixture f;
  f.instrument(OneByteBlock(3), {7, 0, 255});
  const auto result = f.read();
  ASSERT_TRUE(std::holds_alternative<DataSet>(result));

  std::vector<std::string> expected = {"open", "DTR on", "RTS on", "send 00", "send 00", "DTR off", "RTS off", "close",
                                       "open", "DTR on", "RTS on"};
  for (const std::string& ack : Acks(34 + 3)) expected.push_back(ack);
  EXPECT_EQ(f.wire(), expected);
  const auto& t = f.serial.logTimes;
  EXPECT_EQ(t[3] - t[0], milliseconds{250});   // the wake-up bytes a quarter second after opening
  EXPECT_EQ(t[8] - t[7], milliseconds{2000});  // closed for two seconds
  EXPECT_EQ(f.serial.log[0], "open COM1:9600,N,8,1,DS,CD,CS100");
  EXPECT_TRUE(f.serial.isOpen());  // the caller ends the exchange

  // The go-ahead comes between the wake-up bytes and the close, the
  // reopening after the pause, and the block is checked before any reading.
  EXPECT_EQ(f.heard.heard, (std::vector<std::string>{"go ahead after 2 open", "reopening closed",
                                                       "accepted 3, readings so far 0"}));
  ASSERT_EQ(f.heard.block.size(), 34u);
  EXPECT_EQ(f.heard.block.front(), "1/34");
  EXPECT_EQ(f.heard.block.back(), "34/34");
  EXPECT_EQ(f.heard.readings, (std::vector<std::string>{"1/3", "2/3", "3/3"}));

  const DataSet& d = std::get<DataSet>(result);
  EXPECT_EQ(d.configBlock[0], 81);
  EXPECT_EQ(d.readingCount, 3);
  EXPECT_EQ(std::vector<std::int16_t>(d.readings.begin(), d.readings.begin() + 3), (std::vector<std::int16_t>{7, 0, 255}));
}

TEST(Exchange, ReadingsOfOneAndTwoBytesAreTakenAndMayBeInverted) {
  struct Case {
    const char* what;
    bool twoByte, invert;
    std::vector<std::uint8_t> bytes;
    std::vector<std::int16_t> readings;
  } cases[] = {
      {"one byte", false, false, {7, 0, 255}, {7, 0, 255}},
      {"one byte inverted", false, true, {7, 0, 255}, {248, 255, 0}},
      {"two bytes, signed", true, false, {0x03, 0xE8, 0x80, 0x00, 0xFF, 0xFF}, {1000, -32768, -1}},
      {"two bytes inverted", true, true, {0x00, 0x01, 0xFC, 0x17, 0x00, 0x00}, {-2, 1000, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExchangeFixture f;
    f.line.invertReceivedBytes = c.invert;
    std::vector<std::uint8_t> block = c.twoByte ? TwoByteBlock(3) : OneByteBlock(3);
    // The block arrives inverted too.
    if (c.invert)
      for (auto& b : block) b = static_cast<std::uint8_t>(255 - b);
    f.instrument(block, c.bytes);
    const auto result = f.read();
    ASSERT_TRUE(std::holds_alternative<DataSet>(result));
    const DataSet& d = std::get<DataSet>(result);
    EXPECT_EQ(d.fullScaleCounts, c.twoByte ? 1000 : 200);
    EXPECT_EQ(std::vector<std::int16_t>(d.readings.begin(), d.readings.begin() + 3), c.readings);
    EXPECT_EQ(f.serial.sent.size(), 2 + 34 + c.bytes.size());  // every byte acknowledged on its own
    EXPECT_EQ(f.heard.readings.back(), "3/3");
  }
}

TEST(Exchange, APauseOfMoreThanHalfASecondIsATimeOutAtThatByte) {
  using Kind = ExchangeFailure::Kind;
  struct Case {
    const char* where;
    bool twoByte;
    size_t index;  // of the late byte after the reopening
    int delay;
    std::optional<Kind> failure;
    int at;
  } cases[] = {
      {"first byte in time", false, 0, 500, std::nullopt, 0},
      {"first byte late", false, 0, 501, Kind::BlockTimeOut, 0},
      {"inside the block", false, 20, 501, Kind::BlockTimeOut, 20},
      {"first reading", false, 34, 501, Kind::ReadingsTimeOut, 0},
      {"inside the readings", false, 35, 501, Kind::ReadingsTimeOut, 1},
      {"second byte of a pair", true, 35, 501, Kind::ReadingsTimeOut, 1},
      {"second byte of a pair in time", true, 35, 500, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    ExchangeFixture f;
    f.instrument(c.twoByte ? TwoByteBlock(2) : OneByteBlock(4), {1, 2, 3, 4});
    (c.index == 0 ? f.qm7.firstDelay : f.qm7.gaps[c.index]) = milliseconds{c.delay};
    const auto result = f.read();
    if (!c.failure) {
      EXPECT_TRUE(std::holds_alternative<DataSet>(result));
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<ExchangeFailure>(result));
    EXPECT_EQ(FailureOf(result).kind, *c.failure);
    EXPECT_EQ(FailureOf(result).at, c.at);
    EXPECT_EQ(f.serial.sent.size(), 2 + c.index);  // nothing after the late byte was acknowledged
  }
}

TEST(Exchange, AnInstrumentThatStopsAfterTheBlockTimesOutAtTheFirstReading) {
  ExchangeFixture f;
  f.instrument(OneByteBlock(5), {1, 2, 3, 4, 5});
  f.qm7.stopAfter = 34;
  const auto result = f.read();
  ASSERT_TRUE(std::holds_alternative<ExchangeFailure>(result));
  EXPECT_EQ(FailureOf(result).kind, ExchangeFailure::Kind::ReadingsTimeOut);
  EXPECT_EQ(FailureOf(result).at, 0);
  EXPECT_EQ(f.clock.now - f.serial.logTimes.back(), milliseconds{500});  // the whole limit was waited
}

TEST(Exchange, ABlockOfAnUnknownKindOrWithoutReadingsIsRefusedBeforeAnyReading) {
  struct Case {
    const char* what;
    int kind, count;
    bool live;
    BlockCheck refusal;
  } cases[] = {
      {"unknown kind", 50, 3, false, BlockCheck::UnknownKind},
      {"no readings", 81, 0, false, BlockCheck::NoReadings},
      {"unknown kind, live", 50, 3, true, BlockCheck::UnknownKind},
      {"no readings, live", 81, 0, true, BlockCheck::Accepted},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExchangeFixture f;
    std::vector<std::uint8_t> block = OneByteBlock(c.count);
    block[0] = static_cast<std::uint8_t>(c.kind);
    f.instrument(block, {1, 2, 3});
    const auto result = c.live ? ReadLiveBlock(f.line, DataSet{}, f.heard) : f.read();
    EXPECT_EQ(f.serial.sent.size(), 2u + 34);  // no reading was taken
    if (c.refusal == BlockCheck::Accepted) {
      ASSERT_TRUE(std::holds_alternative<DataSet>(result));
      EXPECT_EQ(std::get<DataSet>(result).configBlock[0], c.kind);
      continue;
    }
    ASSERT_TRUE(std::holds_alternative<ExchangeFailure>(result));
    EXPECT_EQ(FailureOf(result).kind, ExchangeFailure::Kind::BlockRefused);
    EXPECT_EQ(FailureOf(result).refusal, c.refusal);
    EXPECT_TRUE(f.heard.readings.empty());
  }
}

TEST(Exchange, ALiveBlockThatDoesNotComeIsABlockTimeOut) {
  ExchangeFixture f;
  f.instrument(OneByteBlock(1));
  f.qm7.stopAfter = 0;
  const auto result = ReadLiveBlock(f.line, DataSet{}, f.heard);
  ASSERT_TRUE(std::holds_alternative<ExchangeFailure>(result));
  EXPECT_EQ(FailureOf(result).kind, ExchangeFailure::Kind::BlockTimeOut);
  EXPECT_EQ(FailureOf(result).at, 0);
}

TEST(Exchange, PortErrorsCarryTheirPlaceAndWhatTheHostSaid) {
  struct Case {
    const char* what;
    std::function<void(ExchangeFixture&)> arrange;
    int number, location;
  } cases[] = {
      {"device unavailable", [](ExchangeFixture& f) { f.serial.openFailures = {68}; }, 68, kFirstOpening},
      {"CTS missing at the wake-up", [](ExchangeFixture& f) { f.serial.cts = false; }, 24, kWakeUpBytes},
      {"gone at the reopening", [](ExchangeFixture& f) { f.serial.openFailures = {0, 68}; }, 68, kSecondOpening},
      {"unplugged during the block",
       [](ExchangeFixture& f) {
         f.serial.onOpen = [](fake::FakeSerialLine& l) { l.receiveFailure = l.opens == 2 ? 57 : 0; };
       },
       57, kBlockReception},
      {"CTS lost in the readings",
       [](ExchangeFixture& f) {
         f.serial.onSend = [inner = f.serial.onSend](fake::FakeSerialLine& l, std::uint8_t b) {
           l.cts = l.sent.size() < 2 + 34 + 1;
           inner(l, b);
         };
       },
       24, kReadingsReception},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExchangeFixture f;
    f.instrument(OneByteBlock(3), {1, 2, 3});
    c.arrange(f);
    const auto result = f.read();
    ASSERT_TRUE(std::holds_alternative<ExchangeFailure>(result));
    const ExchangeFailure& failure = FailureOf(result);
    EXPECT_EQ(failure.kind, ExchangeFailure::Kind::PortError);
    ASSERT_TRUE(failure.error);
    EXPECT_EQ(failure.error->number, c.number);
    EXPECT_EQ(failure.error->location, c.location);
  }

  // A failure the port has named keeps its names, its reason and its own place.
  ExchangeFixture f;
  f.instrument(OneByteBlock(3), {1, 2, 3});
  f.serial.onOpen = [](fake::FakeSerialLine& l) {
    if (l.opens < 2) return;
    RunTimeError e(kDeviceUnavailable, 777);
    e.knownAs = "COM1";
    e.hostName = "/dev/ttyUSB0";
    e.reason = Why{Reason::NoSuchDevice};
    throw e;
  };
  const auto result = f.read();
  ASSERT_TRUE(std::holds_alternative<ExchangeFailure>(result));
  const RunTimeError& e = *FailureOf(result).error;
  EXPECT_EQ(e.location, 777);
  EXPECT_EQ(e.knownAs, "COM1");
  EXPECT_EQ(e.hostName, "/dev/ttyUSB0");
  EXPECT_EQ(e.reason.id, Reason::NoSuchDevice);
}

TEST(Exchange, LiveReadingsAreAcknowledgedByteByByteUntilStoppedOrSilent) {
  struct Case {
    const char* what;
    bool twoByte;
    std::vector<std::uint8_t> bytes;  // arriving 100 ms apart
    int stopAfter;
    LiveEnd end;
    std::vector<int> shown;
    size_t acks;  // the one-byte instrument's first acknowledgement included
  } cases[] = {
      {"one byte, stopped", false, {5, 6, 7}, 2, LiveEnd::Stopped, {5, 6}, 1 + 2},
      {"one byte, silent", false, {5, 6}, 1000, LiveEnd::Silent, {5, 6}, 1 + 2},
      {"two bytes, stopped", true, {0x03, 0xE8, 0xFF, 0xFF, 0, 1}, 2, LiveEnd::Stopped, {1000, -1}, 4},
      {"two bytes, silent", true, {0x03, 0xE8, 0x00}, 1000, LiveEnd::Silent, {1000}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExchangeFixture f;
    f.serial.open(f.line.openText);
    for (size_t i = 0; i < c.bytes.size(); ++i) f.serial.arrive(c.bytes[i], milliseconds{100 * static_cast<int>(i + 1)});
    f.heard.stopAfter = c.stopAfter;
    const auto result = RunLiveReadings(f.line, c.twoByte, f.heard);
    ASSERT_TRUE(std::holds_alternative<LiveEnd>(result));
    EXPECT_EQ(std::get<LiveEnd>(result), c.end);
    EXPECT_EQ(f.heard.live, c.shown);
    EXPECT_EQ(f.serial.sent.size(), c.acks);
    if (c.end == LiveEnd::Silent) {
      // Ten quarter-second looks in all, the one that took the last byte among them.
      const milliseconds last{100 * static_cast<int>(c.bytes.size())};
      const milliseconds lookAtLast = (last + milliseconds{249}) / 250 * 250;
      EXPECT_EQ(f.clock.now, lookAtLast + (kLiveIdleLimit - 1) * kLivePollPause);
    }
  }
}

TEST(Exchange, ALostPortEndsTheLiveReadingsWithItsError) {
  ExchangeFixture f;
  f.serial.open(f.line.openText);
  f.serial.receiveFailure = 57;
  const auto result = RunLiveReadings(f.line, true, f.heard);
  ASSERT_TRUE(std::holds_alternative<ExchangeFailure>(result));
  EXPECT_EQ(std::get<ExchangeFailure>(result).error->location, kLiveReception);
}

}  // namespace
}  // namespace qm

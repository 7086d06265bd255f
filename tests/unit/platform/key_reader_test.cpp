// The terminal's key reading on bytes and a clock of the test's own: every
// read is bounded, however fast bytes keep coming.
#include "platform/key_reader.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>

namespace qm {
namespace {

using Time = KeyReader::Time;
using Kind = DecodedKey::Kind;

// Bytes that arrive at given times; a wait moves the clock on to the next
// arrival or to its end. `more` makes the bytes of every later read (a
// source that never runs dry): each such read takes a millisecond.
struct ScriptedBytes : KeyReader::ByteSource {
  struct Arrival { Time at; std::string bytes; };
  std::deque<Arrival> arrivals;
  std::function<std::string()> more;
  Time clock{0};
  int reads = 0;

  Time now() override { return clock; }
  std::string receive(Time timeout) override {
    ++reads;
    if (more) {
      clock += Time{1};
      return more();
    }
    if (!arrivals.empty() && arrivals.front().at > clock) {
      if (timeout.count() < 0 || arrivals.front().at <= clock + timeout)
        clock = arrivals.front().at;
      else
        clock += timeout;
    } else if (arrivals.empty() && timeout.count() > 0) {
      clock += timeout;
    }
    std::string bytes;
    while (!arrivals.empty() && arrivals.front().at <= clock) {
      bytes += arrivals.front().bytes;
      arrivals.pop_front();
    }
    return bytes;
  }
};

const std::string kUp("\0H", 2);

TEST(KeyReader, ALookTakesWhatHasComeAndWaitsOnlyForTheRestOfASequence) {
  const struct {
    const char* what;
    std::deque<ScriptedBytes::Arrival> arrivals;
    std::optional<std::string> key;
    Time after;  // when the look returns
  } cases[] = {
      {"nothing", {}, std::nullopt, Time{0}},
      {"a key", {{Time{0}, "a"}}, "a", Time{0}},
      {"a key still to come", {{Time{5}, "a"}}, std::nullopt, Time{0}},
      {"a sequence completed", {{Time{0}, "\x1b"}, {Time{10}, "[A"}}, kUp, Time{10}},
      {"Esc alone", {{Time{0}, "\x1b"}}, "\x1b", KeySequences::kQuietTime},
      // A sequence still growing when its first wait ends is left for the next read.
      {"a sequence that keeps growing", {{Time{0}, "\x1b["}, {Time{20}, "1"}, {Time{40}, "2"}}, std::nullopt,
       KeySequences::kQuietTime},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedBytes bytes;
    bytes.arrivals = c.arrivals;
    KeyReader reader(bytes);
    const auto key = reader.next(Time{0});
    EXPECT_EQ(key.has_value(), c.key.has_value());
    if (key && c.key) {
      EXPECT_EQ(key->key, *c.key);
    }
    EXPECT_EQ(bytes.clock, c.after);
  }
}

TEST(KeyReader, AWaitEndsAtItsTimeOrAtAKey) {
  ScriptedBytes bytes;
  bytes.arrivals = {{Time{300}, "\x1b"}, {Time{310}, "[A"}, {Time{900}, "x"}};
  KeyReader reader(bytes);
  EXPECT_FALSE(reader.next(Time{200}));
  EXPECT_EQ(bytes.clock, Time{200});
  EXPECT_EQ(reader.next(Time{-1})->key, kUp);
  EXPECT_EQ(bytes.clock, Time{310});
  EXPECT_EQ(reader.next(Time{-1})->key, "x");
}

// Bytes that never stop: a flush and a look still return after one read.
TEST(KeyReader, BytesThatKeepComingHoldNeitherAFlushNorALook) {
  const struct {
    const char* what;
    std::string each;  // the bytes of every read
    bool key;          // whether a look finds a key in them
  } cases[] = {
      {"keys", "ab", true},
      {"sequences of no key", "\x1b[99~", false},
      {"keys that end in an Esc", "a\x1b", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedBytes bytes;
    bytes.more = [&] { return c.each; };
    KeyReader reader(bytes);
    reader.discard();
    EXPECT_EQ(bytes.reads, 1);
    bytes.reads = 0;
    EXPECT_EQ(reader.next(Time{0}).has_value(), c.key);
    EXPECT_LE(bytes.reads, 2 + static_cast<int>(KeySequences::kQuietTime.count()));
  }
}

// A flush drops every whole key, and keeps the start of a sequence so that
// its rest is not taken for keys of its own.
TEST(KeyReader, AFlushKeepsTheStartOfASequence) {
  ScriptedBytes bytes;
  bytes.arrivals = {{Time{0}, "ab\xc3"}, {Time{0}, "\x1b["}, {Time{3}, "A"}, {Time{4}, "c"}};
  KeyReader reader(bytes);
  reader.discard();
  const auto up = reader.next(Time{-1});
  ASSERT_TRUE(up);
  EXPECT_EQ(up->key, kUp);
  EXPECT_EQ(reader.next(Time{-1})->key, "c");
}

}  // namespace
}  // namespace qm

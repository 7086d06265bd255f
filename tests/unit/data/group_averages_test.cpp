/*
 * Runs ReadingGroups over short spans and compares the sum and usable count of each group with
 * values worked out by hand. The helper Groups calls next() until done(), so a case covers the
 * whole walk, including what one group passes on to the next. That matters after an over-range
 * reading, which takes the following one with it across a group border. GroupSize and
 * SpanLastIndex are checked on their own.
 */
#include "data/group_averages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace qm {
namespace {

constexpr int kOver = 99;  // the over-range count of these cases

// Every group of a span as (sum, usable count) pairs.
std::vector<std::pair<std::int64_t, int>> Groups(const std::vector<std::int16_t>& readings, int first,
                                                 int last, int size, int offset = 0, bool withoutOffset = false) {
  ReadingGroups groups(readings, first, last, size, kOver, offset, withoutOffset);
  std::vector<std::pair<std::int64_t, int>> all;
  // The first group is taken before done() is asked, so a span whose last index lies before its
  // first still gives one group. The limit of 100 ends the loop if done() never turns true.
  do {
    const GroupSum g = groups.next();
    all.emplace_back(g.sum, g.count);
  } while (!groups.done() && all.size() < 100);
  return all;
}

using G = std::vector<std::pair<std::int64_t, int>>;

TEST(ReadingGroups, GroupsOfASpan) {
  const struct {
    const char* what;
    std::vector<std::int16_t> readings;
    int first, last, size;
    G groups;
  } cases[] = {
      {"a span shorter than a group is one group", {10, 20, 30}, 0, 2, 5, {{60, 3}}},
      {"the last group is shorter", {1, 2, 3, 4, 5}, 0, 4, 2, {{3, 2}, {7, 2}, {5, 1}}},
      {"the span starts and ends inside the readings", {1, 2, 3, 4, 5}, 1, 3, 2, {{5, 2}, {4, 1}}},
      {"the reading after an over-range one is left out in the next group",
       {10, kOver, 20, 30}, 0, 3, 2, {{10, 1}, {30, 1}}},
      {"groups without a usable reading", {kOver, 5, kOver, 7, 8}, 0, 4, 2, {{0, 0}, {0, 0}, {8, 1}}},
      {"two over-range readings in a row leave out the one after the second",
       {kOver, kOver, 4, 6}, 0, 3, 1, {{0, 0}, {0, 0}, {0, 0}, {6, 1}}},
      {"a span before its first reading still takes that one", {4, 8}, 1, 0, 3, {{8, 1}}},
      {"indices before the readings count in the group but add nothing", {5, 6}, -1, 1, 2, {{5, 1}, {6, 1}}},
      {"indices past the readings count in the group but add nothing", {1, 2}, 0, 3, 3, {{3, 2}, {0, 0}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Groups(c.readings, c.first, c.last, c.size), c.groups) << c.what;
}

// With an offset the over-range test takes it off; the sums keep it or not.
TEST(ReadingGroups, OffsetTakenOffForTheOverRangeTest) {
  const std::vector<std::int16_t> held = {13, kOver + 3, 23, 33, kOver};
  // With an offset of 3 the held 102 is the over-range count 99, so it and the 23 after it drop
  // out. The held 99 is a plain reading of 96 and counts.
  EXPECT_EQ(Groups(held, 0, 4, 2, 3, false), (G{{13, 1}, {33, 1}, {kOver, 1}}));
  EXPECT_EQ(Groups(held, 0, 4, 2, 3, true), (G{{10, 1}, {30, 1}, {kOver - 3, 1}}));
}

TEST(GroupSize, NearestWholeAtLeastOne) {
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. 0.5 would give 0 and is raised
  // to 1, as are zero and negative periods.
  const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {1.4, 1}, {0.5, 1}, {0.4, 1}, {0, 1}, {-3, 1}};
  for (const auto& [period, size] : cases) EXPECT_EQ(GroupSize(period), size) << period;
}

TEST(SpanLastIndex, OnePastTheEndCutToTheReadings) {
  EXPECT_EQ(SpanLastIndex(6, 9), 5);
  EXPECT_EQ(SpanLastIndex(5.5, 9), 4);
  EXPECT_EQ(SpanLastIndex(40, 9), 9);
}

}  // namespace
}  // namespace qm

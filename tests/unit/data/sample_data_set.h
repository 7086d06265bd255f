#pragma once
// A small data set as a read from the instrument leaves it, for the data file tests.
#include <gtest/gtest.h>

#include "records/dataset.h"

namespace qm::test {

// A one-byte KT-05/2K instrument's three readings, 10 s apart; the last
// element of `readings` is the never-filled one.
inline DataSet ThreeReadings() {
  DataSet d;
  d.transferDate = "03-14-2024";
  d.transferTime = "10:20:30";
  d.idText1 = "SITE A";
  d.idText2 = "ROOM 2";
  d.idText3 = "1205";
  auto& b = d.configBlock;
  b[0] = 81, b[1] = 0x20, b[2] = 0x10, b[3] = 0x12, b[4] = 0x05, b[6] = 0x05;
  b[7] = 1, b[9] = 10, b[10] = 2, b[11] = 5, b[12] = 1, b[33] = 3;
  d.readingCount = 3;
  d.lastReadingIndex = 2;
  d.readings = {12, -7, 200, 0};
  return d;
}

// What a data file keeps is the same in both.
inline void ExpectSameStoredFields(const DataSet& a, const DataSet& b) {
  EXPECT_EQ(a.transferDate, b.transferDate);
  EXPECT_EQ(a.transferTime, b.transferTime);
  EXPECT_EQ(a.idText1, b.idText1);
  EXPECT_EQ(a.idText2, b.idText2);
  EXPECT_EQ(a.idText3, b.idText3);
  EXPECT_EQ(a.configBlock, b.configBlock);
  EXPECT_EQ(a.readingCount, b.readingCount);
  EXPECT_EQ(a.lastReadingIndex, b.lastReadingIndex);
  EXPECT_EQ(a.readings, b.readings);
}

}  // namespace qm::test

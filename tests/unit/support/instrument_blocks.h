#pragma once
// Configuration blocks of the instruments the tests stand in for.
#include <cstdint>
#include <vector>

#include "records/dataset.h"

namespace qm::test {

// A one-byte instrument of kind 81: 100 units full scale, a reading every
// 10 s on a 1 Hz clock, `count` readings announced.
inline std::vector<std::uint8_t> OneByteBlock(int count) {
  std::vector<std::uint8_t> b(kConfigBlockLength, 0);
  b[0] = 81;
  b[1] = 0x21;
  b[2] = 0x10;
  b[4] = 0x01;
  b[6] = 0x05;
  b[7] = 1;
  b[9] = 10;
  b[10] = 100;
  b[32] = static_cast<std::uint8_t>(count >> 8);
  b[33] = static_cast<std::uint8_t>(count & 0xFF);
  return b;
}

// The same with two-byte readings (kind 144, 1000 units full scale).
inline std::vector<std::uint8_t> TwoByteBlock(int count) {
  std::vector<std::uint8_t> b = OneByteBlock(count);
  b[0] = 144;
  b[2] = 0x21;
  b[10] = 100;
  b[12] = 1;
  return b;
}

}  // namespace qm::test

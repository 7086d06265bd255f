#pragma once
// What the instrument holds: its configuration block and its readings, and the
// bytes that carry them over the line.
#include <array>
#include <cstdint>
#include <vector>

namespace qm7sim {

constexpr int kBlockLength = 34;
using Block = std::array<std::uint8_t, kBlockLength>;

struct Recording {
  Block block{};
  std::vector<std::int16_t> readings;  // as many as bytes 32 and 33 announce
};

// The first character of the byte's hexadecimal text (no leading zeros) as a
// digit, a letter counting as 0: 0x21 gives 2, 0x02 gives 2, 0xA5 gives 0.
int FirstHexDigit(std::uint8_t b);

// Bytes per reading: 2 when the first hex digit of block byte 2 is 2, else 1.
int ReadingWidth(const Block& block);

// readingCount = 256 x byte 32 + byte 33.
int AnnouncedCount(const Block& block);

// A reading as it goes over the line: its low byte, or its 16-bit two's
// complement high byte first.
void AppendReading(std::vector<std::uint8_t>& bytes, int value, int width);

// The block, then every reading.
std::vector<std::uint8_t> TransferBytes(const Recording& recording);

}  // namespace qm7sim

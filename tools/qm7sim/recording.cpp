/*
 * Turns a recording into line bytes: the block goes out unchanged, and its own byte 2 decides the
 * width of every reading.
 */
#include "recording.h"

namespace qm7sim {

int FirstHexDigit(std::uint8_t b) {
  const int digit = b >= 16 ? b >> 4 : b;
  return digit <= 9 ? digit : 0;
}

int ReadingWidth(const Block& block) { return FirstHexDigit(block[2]) == 2 ? 2 : 1; }

int AnnouncedCount(const Block& block) { return 256 * block[32] + block[33]; }

void AppendReading(std::vector<std::uint8_t>& bytes, int value, int width) {
  // The unsigned 16-bit word keeps the two's complement bits: -2 becomes 0xFFFE, sent as FF FE at
  // width 2 and as FE at width 1.
  const auto word = static_cast<std::uint16_t>(value);
  if (width == 2) bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

std::vector<std::uint8_t> TransferBytes(const Recording& recording) {
  std::vector<std::uint8_t> bytes(recording.block.begin(), recording.block.end());
  const int width = ReadingWidth(recording.block);
  for (const std::int16_t value : recording.readings) AppendReading(bytes, value, width);
  return bytes;
}

}  // namespace qm7sim

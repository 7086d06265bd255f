/*
 * Builds a Recording from the generation options: first the block, byte by byte, then a wave of
 * readings with over-range markers laid over it. The full scale is encoded before the block is
 * filled, since it is the one value that can be refused here. Times in the block are counts of
 * instrument ticks, stored high byte first and derived from the number of readings and their
 * interval.
 */
#include "generated_recording.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace qm7sim {
namespace {

// Fills from the last byte back, so the high byte comes first: 3600 is 0x0E10 and becomes 00 00 0E
// 10 in four bytes. Bits that do not fit in `bytes` are dropped.
void PutCounter(Block& block, int first, int bytes, std::uint32_t ticks) {
  for (int i = bytes - 1; i >= 0; --i) {
    block[static_cast<size_t>(first + i)] = static_cast<std::uint8_t>(ticks & 0xFF);
    ticks >>= 8;
  }
}

}  // namespace

std::optional<std::array<std::uint8_t, 3>> EncodeFullScale(double fullScale) {
  // The smallest exponent whose tenths-mantissa is exact; else the first that fits.
  std::optional<std::array<std::uint8_t, 3>> fitting;
  for (int exponent = 0; exponent <= 20; ++exponent) {
    const double tenths = std::nearbyint(fullScale / std::pow(10.0, exponent) * 10);
    // 2559 tenths are 255.9, the most that one byte and one decimal digit can hold.
    if (tenths > 2559 || tenths < 1) continue;
    const std::array<std::uint8_t, 3> bytes{static_cast<std::uint8_t>(tenths / 10),
                                            static_cast<std::uint8_t>(std::fmod(tenths, 10)),
                                            static_cast<std::uint8_t>(exponent)};
    // The tolerance absorbs floating-point error. 1000 is exact at exponent 1 as 100, 0, 1; 12347
    // is never exact and ends as 123, 5, 2, which reads as 12350.
    if (std::fabs(tenths / 10 * std::pow(10.0, exponent) - fullScale) <= 1e-9 * fullScale) return bytes;
    if (!fitting) fitting = bytes;
  }
  return fitting;
}

std::vector<std::int16_t> SmoothReadings(int count, int width) {
  const double top = width == 2 ? 1024 : 254;
  std::vector<std::int16_t> readings;
  readings.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    // A slow swing with a quicker ripple on it.
    const double x = 0.45 + 0.3 * std::sin(2 * std::numbers::pi * i / 180) + 0.08 * std::sin(2 * std::numbers::pi * i / 23);
    // The wave stays between 0.07 and 0.83 of `top`; at width 1, i = 0 gives 0.45 x 254, so 114.
    readings.push_back(static_cast<std::int16_t>(std::lround(std::clamp(x, 0.0, 1.0) * top)));
  }
  return readings;
}

Recording GenerateRecording(const GeneratedData& d) {
  const double fullScale = d.fullScale.value_or(d.width == 2 ? 1000 : 100);
  const auto scale = EncodeFullScale(fullScale);
  if (!scale) {
    std::ostringstream shown;
    shown << fullScale;
    throw SetupError("--full-scale " + shown.str() + " cannot be written as (a + b/10) x 10^c");
  }

  Recording r;
  Block& b = r.block;
  b[0] = static_cast<std::uint8_t>(d.kind);
  b[1] = d.overRangeEvery > 0 ? 0x20 : 0x21;  // family 2; last hex digit 0 marks over-range readings
  b[2] = d.width == 2 ? 0x21 : 0x10;          // reading width; memory size code
  b[3] = 0x12;                                // instrument number 1234
  b[4] = 0x34;
  b[5] = 0x60;
  b[6] = 0x05;  // model KT-05
  b[7] = static_cast<std::uint8_t>(d.ticksPerSecond);
  b[8] = static_cast<std::uint8_t>(d.intervalTicks >> 8);
  b[9] = static_cast<std::uint8_t>(d.intervalTicks & 0xFF);
  b[10] = (*scale)[0];
  b[11] = (*scale)[1];
  b[12] = (*scale)[2];
  const std::string name = "CO   ";
  for (int i = 0; i < 5; ++i) b[static_cast<size_t>(14 + i)] = static_cast<std::uint8_t>(name[static_cast<size_t>(i)]);

  // The last reading was taken at (count - 1) x interval; the instrument was on
  // for an hour before the recording began.
  const std::uint32_t lastReading =
      d.count > 0 ? static_cast<std::uint32_t>(d.count - 1) * static_cast<std::uint32_t>(d.intervalTicks) : 0;
  // 100 readings 10 ticks apart put the last one at 990; at 1 tick per second this counter is then
  // 4590.
  PutCounter(b, 19, 4, lastReading + 3600u * static_cast<std::uint32_t>(d.ticksPerSecond));
  if (d.width == 2) {
    PutCounter(b, 23, 2, 500);  // level value in counts
    PutCounter(b, 25, 3, lastReading & 0xFFFFFF);
  } else {
    b[23] = 100;
    PutCounter(b, 24, 4, lastReading);
  }
  PutCounter(b, 28, 4, lastReading);
  PutCounter(b, 32, 2, static_cast<std::uint32_t>(d.count));

  r.readings = SmoothReadings(d.count, d.width);
  if (d.overRangeEvery > 0) {
    const std::int16_t overRange = d.width == 2 ? 1025 : 255;
    // Counts readings from 1: with N = 10 the indexes 9, 19, 29 and so on are replaced.
    for (size_t i = static_cast<size_t>(d.overRangeEvery) - 1; i < r.readings.size();
         i += static_cast<size_t>(d.overRangeEvery))
      r.readings[i] = overRange;
  }
  return r;
}

}  // namespace qm7sim

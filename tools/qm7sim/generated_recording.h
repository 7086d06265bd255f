#pragma once
// A made-up recording: a plausible block and smoothly varying readings, so that
// qmlink's charts and tables look like those of a real measurement.
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "options.h"
#include "recording.h"

namespace qm7sim {

Recording GenerateRecording(const GeneratedData& data);

// Readings within 0 to the highest count that is not the over-range marker.
std::vector<std::int16_t> SmoothReadings(int count, int width);

// Bytes 10, 11, 12 for a full scale X = (b10 + b11 / 10) x 10^b12, or nothing
// when X cannot be written that way.
std::optional<std::array<std::uint8_t, 3>> EncodeFullScale(double fullScale);

}  // namespace qm7sim

#pragma once
// Resistor values: read from their text in RN55.DAT and shown in the
// five-position field of the list's print pictures.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rn55 {

// A value in hundredths of an ohm, so that 10.2 ohms and 4.99k are exact.
using CentiOhms = std::uint64_t;

inline constexpr CentiOhms kCentiOhmsPerOhm = 100;
// The largest value the five positions can show, "999M".
inline constexpr CentiOhms kLargestValue = 999'000'000 * kCentiOhmsPerOhm;

// Reads a value in ohms: digits, an optional decimal part and an optional
// multiplier k (or K, thousand) or M (million): "10.2", "4990", "4.99k",
// "1.00M". The value must be above 0, a whole number of hundredths of an ohm,
// and one that FiveDigitForm can show; otherwise ItemError says why.
CentiOhms ReadValue(std::string_view text);

// The value as it stands in the five positions, exactly, or nothing when it
// cannot be shown exactly there. Below 100000 ohms the field holds ohms (with
// decimals below 100 ohms, as the 1 % series writes them: "4.99", "10.2");
// from there on three figures and a multiplier: "100k", "976k", "1.00M", "999M".
std::optional<std::string> FiveDigitForm(CentiOhms value);

}  // namespace rn55

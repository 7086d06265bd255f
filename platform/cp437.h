#pragma once
// Code page 437, the character set the program keeps its text in, and UTF-8,
// the one the terminal and the host file names use.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qm {

// The Unicode character a code page 437 byte shows as. The positions 0x01-0x1F
// and 0x7F are their screen graphics (☺ ♥ ... ⌂); 0x00 stays U+0000.
char32_t Cp437ToUnicode(std::uint8_t byte);
// The code page 437 byte of a Unicode character; nullopt when it has none.
// ASCII maps to itself; the graphics of 0x01-0x1F and 0x7F map to those bytes.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// UTF-8 form of one code point (nothing for a surrogate or one past U+10FFFF).
std::string EncodeUtf8(char32_t ch);
// Decodes the code point at `pos` and moves `pos` past it. A malformed
// sequence (overlong, truncated, surrogate, too large) gives nullopt and
// moves `pos` one byte on, so a caller can always make progress.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos);

// Whole texts. Bytes below 0x80 are kept as they are (names and text lines
// carry no screen graphics); the others become their Unicode letters.
std::string Cp437ToUtf8(std::string_view cp437);
// nullopt when the text is not valid UTF-8 or holds a character code page 437 lacks.
std::optional<std::string> Utf8ToCp437(std::string_view utf8);

}  // namespace qm

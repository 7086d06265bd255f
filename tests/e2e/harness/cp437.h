#pragma once
// Code page 437 as the terminal shows it, for comparing file texts with the screen.
#include <string>
#include <string_view>

namespace e2e {

// The Unicode code point a code page 437 byte is shown as.
char32_t cp437ToCodePoint(unsigned char byte);

// A code page 437 text as UTF-8.
std::string cp437ToUtf8(std::string_view text);

// One code point as UTF-8.
std::string utf8(char32_t codePoint);

// UTF-8 text as code points (invalid bytes become U+FFFD).
std::u32string decodeUtf8(std::string_view text);

}  // namespace e2e

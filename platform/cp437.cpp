/*
 * Converts text between code page 437 bytes, Unicode code points and UTF-8. One table of 256 code
 * points drives both directions: a byte indexes it directly, and a sorted list derived from it on
 * first use serves the way back. The whole-text functions walk their input through this table and
 * the UTF-8 routines one character at a time. Going to UTF-8 has a result for every byte, while
 * the way back gives up at the first malformed sequence or character without a byte.
 */
#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace qm {
namespace {

// Unicode of every code page 437 byte, screen graphics included.
constexpr std::array<char32_t, 256> kUnicodeOf = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,  // 08
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,  // 18
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,  // 28
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,  // 38
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // 48
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,  // 58
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,  // 68
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,  // 78
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Characters that look the same as a code page 437 letter and are typed for it
// (Greek beta and mu, the ohm and sum signs).
constexpr std::pair<char32_t, std::uint8_t> kLookAlikes[] = {
    {0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}, {0x2211, 0xE4}};

// Unicode -> byte for the positions that are not plain ASCII, sorted for lookup.
const std::vector<std::pair<char32_t, std::uint8_t>>& ReverseTable() {
  // Built by the first call and then shared read-only. The language runs this initialiser once,
  // even when threads arrive together, and the returned reference stays good afterwards.
  static const auto table = [] {
    std::vector<std::pair<char32_t, std::uint8_t>> t;
    // Byte 0 and 0x20-0x7E are left out because UnicodeToCp437 answers ASCII before it looks here.
    // 0x7F is kept, since its graphic U+2302 lies outside ASCII.
    for (int b = 1; b < 256; ++b)
      if (b < 0x20 || b >= 0x7F) t.emplace_back(kUnicodeOf[b], static_cast<std::uint8_t>(b));
    // None of these code points is in the main table, so no key occurs twice. They work one way
    // only: U+03B2 gives 0xE1, but 0xE1 gives U+00DF.
    for (const auto& alike : kLookAlikes) t.push_back(alike);
    // Pairs sort by code point first, the order the binary search relies on, so this has to follow
    // the last insertion.
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t byte) { return kUnicodeOf[byte]; }

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  // Two characters can share a byte: U+0007 returns 7 here, and the bullet U+2022 finds 7 through
  // the table.
  if (ch < 0x80) return static_cast<std::uint8_t>(ch);
  const auto& table = ReverseTable();
  // With 0 as the second half, the probe sorts no later than an entry for the same code point. The
  // search therefore lands on that entry or on the next larger code point, which the following
  // test turns away.
  auto it = std::lower_bound(table.begin(), table.end(), std::pair<char32_t, std::uint8_t>{ch, 0});
  if (it == table.end() || it->first != ch) return std::nullopt;
  return it->second;
}

std::string EncodeUtf8(char32_t ch) {
  std::string out;
  if (ch < 0x80) {
    out.push_back(static_cast<char>(ch));
  } else if (ch < 0x800) {
    // The lead byte carries the top bits and each later byte six more: U+00E9 gives 0xC0|0x03 =
    // 0xC3, then 0x80|0x29 = 0xA9.
    out.push_back(static_cast<char>(0xC0 | (ch >> 6)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch >= 0xD800 && ch <= 0xDFFF) {
    // surrogates have no UTF-8 form
  } else if (ch < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (ch >> 12)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  } else if (ch <= 0x10FFFF) {
    out.push_back(static_cast<char>(0xF0 | (ch >> 18)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
  }
  return out;
}

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& pos) {
  // At the end of the text `pos` stays where it is, so a calling loop has to test for the end
  // itself.
  if (pos >= text.size()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length;
  char32_t ch;
  char32_t smallest;  // below this the sequence is overlong
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    // The mask strips the length marker from the lead byte, and `smallest` is the first code point
    // that really needs this many bytes.
    length = 2, ch = lead & 0x1F, smallest = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, ch = lead & 0x0F, smallest = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, ch = lead & 0x07, smallest = 0x10000;
  } else {
    // A continuation byte (0x80-0xBF) or 0xF8-0xFF cannot start a sequence.
    ++pos;
    return std::nullopt;
  }
  // This must precede the loop, which reads up to length - 1 bytes ahead. `pos` is below the size
  // here, so the subtraction cannot wrap.
  if (text.size() - pos < length) {
    ++pos;
    return std::nullopt;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) {
      // Steps over the lead byte alone, so the byte that broke the sequence is tried as a new
      // start: in C3 41 the first call fails and the next one gives "A".
      ++pos;
      return std::nullopt;
    }
    ch = (ch << 6) | (next & 0x3F);
  }
  // C1 81, for example, adds up to 0x41, which is below 0x80 and thus overlong. Without this test
  // one character could be spelled in several ways.
  if (ch < smallest || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    ++pos;
    return std::nullopt;
  }
  pos += length;
  return ch;
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  for (char c : cp437) {
    const auto byte = static_cast<std::uint8_t>(c);
    // Going through the table here would turn control bytes into graphics: a line feed, 0x0A,
    // would become U+25D9.
    if (byte < 0x80)
      out.push_back(c);
    else
      out += EncodeUtf8(kUnicodeOf[byte]);
  }
  return out;
}

std::optional<std::string> Utf8ToCp437(std::string_view utf8) {
  std::string out;
  // The loop has no step of its own because DecodeUtf8 moves `pos`.
  for (std::size_t pos = 0; pos < utf8.size();) {
    auto ch = DecodeUtf8(utf8, pos);
    if (!ch) return std::nullopt;
    auto byte = UnicodeToCp437(*ch);
    if (!byte) return std::nullopt;
    out.push_back(static_cast<char>(*byte));
  }
  return out;
}

}  // namespace qm

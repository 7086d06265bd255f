#include "platform/page_stream.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qm {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr int kUnitsPerInch = 120;

// What follows an escape command's fixed parameters.
enum class Data : std::uint8_t {
  None,
  Columns,       // nL nH, then that many bytes (bit image, one byte a column)
  ColumnPairs,   // m nL nH, two bytes a column (nine-dot bit image)
  ImageByMode,   // m nL nH, one, three or six bytes a column by the mode m
  Counted,       // c nL nH, then that many bytes (the extended commands)
  UserChars,     // NUL n m, then twelve bytes for each character from n to m
  UpTo16,        // values up to a NUL, at most 16 (vertical tabs)
  UpTo32,        // values up to a NUL, at most 32 (horizontal tabs)
};

struct Escape {
  std::uint8_t params = 0;  // fixed parameter bytes after the command
  Data data = Data::None;
};

// The command set's escape sequences by their command byte. A byte not in
// the table is no command: the printer drops it and goes on.
constexpr std::array<Escape, 256> MakeEscapes() {
  std::array<Escape, 256> t{};
  auto set = [&t](char c, std::uint8_t params, Data data = Data::None) {
    t[static_cast<std::uint8_t>(c)] = Escape{params, data};
  };
  // No parameters.
  for (char c : {'\x0E', '\x0F', '#', '0', '1', '2', '4', '5', '6', '7', '8', '9', '<', '=', '>', '@', 'E',
                 'F', 'G', 'H', 'M', 'O', 'P', 'T', 'g'})
    set(c, 0);
  // One parameter.
  for (char c : {'\x19', ' ', '!', '%', '+', '-', '/', '3', 'A', 'I', 'J', 'N', 'Q', 'R', 'S', 'U', 'W',
                 'a', 'i', 'j', 'k', 'l', 'm', 'p', 'q', 'r', 's', 't', 'w', 'x'})
    set(c, 1);
  // Two parameters.
  for (char c : {'$', '?', '\\', 'e', 'f'}) set(c, 2);
  set(':', 3);                    // NUL n m: copy the character set
  set('C', 1);                    // n lines, or NUL n inches (one more byte)
  set('&', 3, Data::UserChars);   // define characters
  set('(', 3, Data::Counted);     // c nL nH data
  set('*', 3, Data::ImageByMode); // bit image m nL nH
  set('^', 3, Data::ColumnPairs); // nine-dot bit image m nL nH
  for (char c : {'K', 'L', 'Y', 'Z'}) set(c, 2, Data::Columns);
  set('B', 0, Data::UpTo16);  // vertical tabs
  set('D', 0, Data::UpTo32);  // horizontal tabs
  set('b', 1, Data::UpTo16);  // vertical tabs of channel n
  return t;
}
constexpr std::array<Escape, 256> kEscapes = MakeEscapes();

// Bytes a column of a bit image of mode m takes: one for the eight-dot modes,
// three for the 24-dot ones, six for the 48-dot ones.
long ImageColumnBytes(std::uint8_t m) {
  switch (m) {
    case 32: case 33: case 38: case 39: case 40: return 3;
    case 71: case 72: case 73: return 6;
    default: return 1;
  }
}

long Count(std::uint8_t low, std::uint8_t high) { return low + 256L * high; }

// A switch parameter: 1 or '1' on (1), 0 or '0' off (0); any other value -1,
// which leaves the mode as it is.
int Switch(std::uint8_t n) {
  if (n == 1 || n == '1') return 1;
  if (n == 0 || n == '0') return 0;
  return -1;
}

}  // namespace

PageStream::PageStream(int linesPerPage, double widthInches)
    : linesPerPage_(std::max(linesPerPage, 1)),
      widthUnits_(widthInches > 0 && widthInches < 1000
                      ? static_cast<int>(std::floor(widthInches * kUnitsPerInch + 1e-6))
                      : 0) {
  restyle();
}

void PageStream::reset() {
  pitch_ = Pitch::Cpi10;
  condensed_ = emphasised_ = doubleStrike_ = doubleWidth_ = doubleWidthLine_ = false;
  look_ = PrintLook{};
  restyle();
}

void PageStream::restyle() {
  switch (pitch_) {
    case Pitch::Cpi10: charUnits_ = condensed_ ? 7 : 12; break;
    case Pitch::Cpi12: charUnits_ = condensed_ ? 6 : 10; break;
    case Pitch::Cpi15: charUnits_ = 8; break;  // no condensed form of 15 cpi
  }
  look_.cpi = static_cast<double>(kUnitsPerInch) / charUnits_;
  look_.bold = emphasised_ || doubleStrike_;
  look_.doubleWidth = doubleWidth_ || doubleWidthLine_;
  advance_ = look_.doubleWidth ? 2 * charUnits_ : charUnits_;
}

void PageStream::feed(std::string_view bytes, std::vector<PageOperation>& out) {
  // Nearly every byte is a glyph: room for all of them, grown geometrically
  // so that many small feeds into one vector stay linear.
  if (out.capacity() - out.size() < bytes.size())
    out.reserve(std::max(out.size() + bytes.size(), 2 * out.capacity()));
  const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const auto* const end = p + bytes.size();
  while (p != end) {
    if (skip_ > 0) {
      const long n = std::min<long>(skip_, end - p);
      p += n;
      skip_ -= n;
      continue;
    }
    const std::uint8_t b = *p++;
    if (untilNul_ > 0) {
      untilNul_ = b == 0 ? 0 : untilNul_ - 1;
      continue;
    }
    if (sequenceSize_ > 0) {
      takeSequenceByte(b);
      continue;
    }
    if (b < 32) {
      control(b, out);
      continue;
    }
    if (position_ + advance_ > widthUnits_) {
      if (position_ == 0) continue;  // wider than the whole line: cannot print
      position_ = 0;
      lineFeed();
      if (advance_ > widthUnits_) continue;
    }
    onSheet(out);
    out.push_back(PageOperation{PageOperation::Kind::Glyph, line_,
                                static_cast<double>(position_) / kUnitsPerInch, b, look_});
    position_ += advance_;
    printedOnPage_ = true;
  }
}

void PageStream::finish(std::vector<PageOperation>& out) {
  if (printedOnPage_) out.push_back(PageOperation{PageOperation::Kind::PageEnd, 0, 0, 0, {}});
  printedOnPage_ = false;
  sequenceSize_ = 0;
  skip_ = 0;
  untilNul_ = 0;
  line_ = 0;
  position_ = 0;
  reset();
}

void PageStream::endPage(std::vector<PageOperation>& out) {
  out.push_back(PageOperation{PageOperation::Kind::PageEnd, 0, 0, 0, {}});
  printedOnPage_ = false;
  line_ = 0;
}

void PageStream::lineFeed() {
  // Only the line's place on the next sheet matters once past the last line:
  // the count stays below two pages however many line feeds come.
  if (++line_ >= 2 * linesPerPage_) line_ -= linesPerPage_;
  if (doubleWidthLine_) {
    doubleWidthLine_ = false;
    restyle();
  }
}

// A glyph below the sheet's last line ends the sheet and goes on the next,
// at its line there. Never more than one sheet: blank sheets come only from
// form feeds.
void PageStream::onSheet(std::vector<PageOperation>& out) {
  if (line_ < linesPerPage_) return;
  const int line = line_ - linesPerPage_;
  endPage(out);
  line_ = line;
}

void PageStream::control(std::uint8_t b, std::vector<PageOperation>& out) {
  switch (b) {
    case '\r': position_ = 0; break;
    case '\n': lineFeed(); break;
    case '\f':
      // Ends the sheet it is on, also one with nothing on it: the eject of a
      // sheet that the form feed before began is a blank sheet on purpose.
      endPage(out);
      position_ = 0;
      doubleWidthLine_ = false;
      restyle();
      break;
    case '\b': position_ = std::max(0, position_ - advance_); break;
    case '\t': {
      const int stop = 8 * charUnits_;
      const int next = (position_ / stop + 1) * stop;
      if (next <= widthUnits_) position_ = next;  // a stop past the width is ignored
      break;
    }
    case 0x0E: doubleWidthLine_ = true; restyle(); break;   // SO
    case 0x14: doubleWidthLine_ = false; restyle(); break;  // DC4
    case 0x0F: condensed_ = true; restyle(); break;         // SI
    case 0x12: condensed_ = false; restyle(); break;        // DC2
    case kEsc: sequence_[0] = kEsc; sequenceSize_ = 1; break;
    default: break;  // the printer ignores the others
  }
}

void PageStream::takeSequenceByte(std::uint8_t b) {
  sequence_[sequenceSize_++] = b;
  const std::uint8_t command = sequence_[1];
  const Escape& escape = kEscapes[command];
  const std::uint8_t* params = sequence_ + 2;
  const int have = sequenceSize_ - 2;
  int need = escape.params;
  if (command == 'C' && have >= 1 && params[0] == 0) need = 2;
  if (have < need) return;
  sequenceSize_ = 0;
  switch (escape.data) {
    case Data::None: applyEscape(command, params); break;
    case Data::Columns: skip_ = Count(params[0], params[1]); break;
    case Data::ColumnPairs: skip_ = 2 * Count(params[1], params[2]); break;
    case Data::ImageByMode: skip_ = ImageColumnBytes(params[0]) * Count(params[1], params[2]); break;
    case Data::Counted: skip_ = Count(params[1], params[2]); break;
    case Data::UserChars: skip_ = params[2] >= params[1] ? 12L * (params[2] - params[1] + 1) : 0; break;
    case Data::UpTo16: untilNul_ = 16; break;
    case Data::UpTo32: untilNul_ = 32; break;
  }
}

void PageStream::applyEscape(std::uint8_t command, const std::uint8_t* params) {
  switch (command) {
    case '@': reset(); return;
    case 'P': pitch_ = Pitch::Cpi10; break;
    case 'M': pitch_ = Pitch::Cpi12; break;
    case 'g': pitch_ = Pitch::Cpi15; break;
    case 'E': emphasised_ = true; break;
    case 'F': emphasised_ = false; break;
    case 'G': doubleStrike_ = true; break;
    case 'H': doubleStrike_ = false; break;
    case '4': look_.italic = true; break;
    case '5': look_.italic = false; break;
    case 0x0F: condensed_ = true; break;
    case 0x0E: doubleWidthLine_ = true; break;
    case '-':
      if (Switch(params[0]) >= 0) look_.underline = Switch(params[0]) == 1;
      break;
    case 'W':
      if (Switch(params[0]) >= 0) doubleWidth_ = Switch(params[0]) == 1;
      break;
    case '!': {  // all the modes at once, one bit each
      const std::uint8_t n = params[0];
      pitch_ = n & 0x01 ? Pitch::Cpi12 : Pitch::Cpi10;
      condensed_ = n & 0x04;
      emphasised_ = n & 0x08;
      doubleStrike_ = n & 0x10;
      doubleWidth_ = n & 0x20;
      look_.italic = n & 0x40;
      look_.underline = n & 0x80;
      break;
    }
    default: return;  // skipped: nothing the page shows
  }
  restyle();
}

}  // namespace qm

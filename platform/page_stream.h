#pragma once
// The byte stream a 9-pin printer receives, as the page operations it prints:
// code page 437 characters placed on lines of 6 per inch and at the pitch
// the stream selects, carriage return, line feed, form feed, backspace and
// tab as a printer takes them, and the escape sequences of the common 9-pin
// command set (every one skipped with its parameter bytes, the ones that
// change the print interpreted). Pure: bytes in, operations out; the drawing
// of the operations is another's job.
#include <cstdint>
#include <string_view>
#include <vector>

namespace qm {

// How a character is printed.
struct PrintLook {
  double cpi = 10;           // characters per inch: 10, 12, 17.14 (condensed) or 20 (condensed at 12)
  bool bold = false;         // emphasised or double-strike
  bool italic = false;
  bool underline = false;
  bool doubleWidth = false;  // each character twice as wide (half the cpi in advance)
  bool operator==(const PrintLook&) const = default;
};

// One operation on the page being printed.
struct PageOperation {
  enum class Kind { Glyph, PageEnd } kind = Kind::Glyph;
  int line = 0;            // Glyph: the line on the page, from 0 at the top margin
  double inches = 0;       // Glyph: from the left edge of the printable width
  std::uint8_t ch = 0;     // Glyph: the code page 437 byte
  PrintLook look;          // Glyph
  bool operator==(const PageOperation&) const = default;
};

class PageStream {
 public:
  // A page holds `linesPerPage` lines at 6 per inch. A sheet ends at a form
  // feed, or when something is printed below its last line: line feeds past
  // the last line end nothing by themselves, so that the form feed after a
  // full page ends that page and no blank one. `widthInches` is the printable
  // width: a character that would pass it wraps to the next line, as a
  // printer's buffer does.
  PageStream(int linesPerPage, double widthInches);

  // The operations of `bytes`, appended to `out`. A sequence may be cut
  // between two calls.
  void feed(std::string_view bytes, std::vector<PageOperation>& out);
  // The stream has ended: the last page ends when something was printed on
  // it since the last page end; a sequence cut off by the end is dropped.
  // The stream then starts afresh: top of a page, left edge, the reset look.
  void finish(std::vector<PageOperation>& out);

 private:
  // Positions are kept in 1/120 inch, the unit every pitch advances by a
  // whole number of (12 at 10 cpi, 10 at 12, 8 at 15, 7 condensed, 6 at 20),
  // so that a full line ends exactly at the width however long it is.
  void takeSequenceByte(std::uint8_t b);
  void applyEscape(std::uint8_t command, const std::uint8_t* params);
  void control(std::uint8_t b, std::vector<PageOperation>& out);
  void lineFeed();
  void onSheet(std::vector<PageOperation>& out);
  void endPage(std::vector<PageOperation>& out);
  void restyle();
  void reset();

  enum class Pitch : std::uint8_t { Cpi10, Cpi12, Cpi15 };

  int linesPerPage_;
  int widthUnits_;
  int line_ = 0;            // from the sheet's top; past its last line until something is printed
  int position_ = 0;        // in 1/120 inch from the left edge
  int charUnits_ = 12;      // a character's width at the pitch in use
  int advance_ = 12;        // charUnits_, twice over in double width
  PrintLook look_;
  bool printedOnPage_ = false;
  // The print modes the look is made of.
  Pitch pitch_ = Pitch::Cpi10;
  bool condensed_ = false;
  bool emphasised_ = false;
  bool doubleStrike_ = false;
  bool doubleWidth_ = false;      // ESC W, until turned off
  bool doubleWidthLine_ = false;  // SO, until the line ends
  // An escape sequence under way: its first bytes (ESC, the command and its
  // fixed parameters), then the data bytes it carries, counted or up to a NUL.
  std::uint8_t sequence_[8] = {};
  int sequenceSize_ = 0;
  long skip_ = 0;
  int untilNul_ = 0;
};

}  // namespace qm

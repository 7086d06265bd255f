/*
 * Feeds printer byte streams to PageStream and compares the glyph and page-end operations it
 * appends with lists worked out by hand. One table of cases drives two tests: the first feeds each
 * stream whole, the second feeds it cut in two at every position and then byte by byte, so both
 * must give the same list. Three more tests build their own streams for full pages, full lines and
 * sequences left unfinished at the end. A stream object is fed any number of times and then
 * finished, which ends a sheet that still holds text. The comparison and printing helpers make a
 * failure show both lists in readable form.
 */
#include "platform/page_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace qm {

// Stands in qm itself, outside the unnamed namespace, because GoogleTest finds it by
// argument-dependent lookup on PageOperation. Moved inside, it would no longer be found and
// failures would lose this readable form.
void PrintTo(const PageOperation& op, std::ostream* os) {
  if (op.kind == PageOperation::Kind::PageEnd) {
    *os << "PageEnd";
    return;
  }
  *os << "Glyph('" << static_cast<char>(op.ch) << "' line " << op.line << " at " << op.inches << " in, "
      << op.look.cpi << " cpi" << (op.look.bold ? " bold" : "") << (op.look.italic ? " italic" : "")
      << (op.look.underline ? " underline" : "") << (op.look.doubleWidth ? " double" : "") << ")";
}

namespace {

using Ops = std::vector<PageOperation>;

// Each look names only what differs from PrintLook's defaults, so the cases built on these also
// fix those defaults: plain text is expected to advance 0.1 inch, which is 10 cpi.
const PrintLook kPlain{};
const PrintLook kBold{.bold = true};
const PrintLook kCpi12{.cpi = 12};
const PrintLook kCpi15{.cpi = 15};
// Rounded, and within the 0.005 that Same allows for a pitch. Positions are held to 1e-9 inch, so
// the cases divide by 17.142857 instead: 1/17.14 would be about 0.00001 inch off and fail.
const PrintLook kCondensed{.cpi = 17.14};
const PrintLook kCondensed12{.cpi = 20};
const PrintLook kDouble{.doubleWidth = true};

// Plain char may be signed, so the cast keeps a byte from 0x80 up from turning into a negative
// number.
PageOperation G(char ch, int line, double inches, PrintLook look = kPlain) {
  return PageOperation{PageOperation::Kind::Glyph, line, inches, static_cast<std::uint8_t>(ch), look};
}
// Its zeros are fillers: two page ends compare equal whatever their other fields hold.
const PageOperation kEnd{PageOperation::Kind::PageEnd, 0, 0, 0, {}};

// Positions and the condensed pitch are worked out in decimals by hand, so
// they are compared to a hair rather than bit for bit.
bool Same(const PageOperation& a, const PageOperation& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == PageOperation::Kind::PageEnd) return true;
  return a.line == b.line && a.ch == b.ch && std::abs(a.inches - b.inches) < 1e-9 &&
         std::abs(a.look.cpi - b.look.cpi) < 0.005 && a.look.bold == b.look.bold &&
         a.look.italic == b.look.italic && a.look.underline == b.look.underline &&
         a.look.doubleWidth == b.look.doubleWidth;
}

// Checks the list as a whole, so one failure prints both lists rather than one message for each
// differing operation. The sizes are compared first; when they differ the loop never runs, which
// keeps want[i] in range.
void ExpectOps(const Ops& got, const Ops& want) {
  bool same = got.size() == want.size();
  for (std::size_t i = 0; same && i < got.size(); ++i) same = Same(got[i], want[i]);
  EXPECT_TRUE(same) << "got  " << ::testing::PrintToString(got) << "\nwant " << ::testing::PrintToString(want);
}

// Runs one stream through a fresh PageStream. Without finish, the last sheet of a stream that does
// not end in a form feed would lack its page end.
Ops Print(const std::string& bytes, int lines = 66, double width = 8) {
  PageStream stream(lines, width);
  Ops out;
  stream.feed(bytes, out);
  stream.finish(out);
  return out;
}

struct Case {
  const char* name;
  // A std::string because many streams contain NUL bytes. Such literals need the s suffix; without
  // it the conversion from a character pointer would stop at the first NUL.
  std::string bytes;
  Ops ops;
  int lines = 66;
  double width = 8;
};

// The streams the tests below print, each with the operations it gives.
std::vector<Case> Cases() {
  using namespace std::string_literals;
  return {
      {"plain text advances a tenth of an inch", "AB", {G('A', 0, 0), G('B', 0, 0.1), kEnd}},
      {"12 and 15 cpi, back to 10", "\x1bM" "A\x1bg" "B\x1bP" "C",
       {G('A', 0, 0, kCpi12), G('B', 0, 1.0 / 12, kCpi15), G('C', 0, 1.0 / 12 + 1.0 / 15), kEnd}},
      {"condensed from 10 and from 12, DC2 ends it", "\x0f" "A\x1bM" "B\x12" "C",
       {G('A', 0, 0, kCondensed), G('B', 0, 1 / 17.142857, kCondensed12),
        G('C', 0, 1 / 17.142857 + 0.05, kCpi12), kEnd}},
      {"ESC SI is condensed too; 15 cpi has no condensed form", "\x1b\x0f" "A\x1bg" "B",
       {G('A', 0, 0, kCondensed), G('B', 0, 1 / 17.142857, kCpi15), kEnd}},
      {"mark codes ESC E / ESC F", "A\x1b" "EB\x1b" "FC", {G('A', 0, 0), G('B', 0, 0.1, kBold), G('C', 0, 0.2), kEnd}},
      {"double-strike is bold, and bold lasts while either mode is on", "\x1bG" "A\x1b" "EB\x1bH" "C\x1b" "FD",
       {G('A', 0, 0, kBold), G('B', 0, 0.1, kBold), G('C', 0, 0.2, kBold), G('D', 0, 0.3), kEnd}},
      {"underline by 1 and '0', italic", "\x1b-\x01" "A\x1b-0B\x1b" "4C\x1b" "5D",
       {G('A', 0, 0, PrintLook{.underline = true}), G('B', 0, 0.1), G('C', 0, 0.2, PrintLook{.italic = true}),
        G('D', 0, 0.3), kEnd}},
      {"an underline value other than 0 or 1 changes nothing", "\x1b-1\x1b-\x05" "A",
       {G('A', 0, 0, PrintLook{.underline = true}), kEnd}},
      {"ESC W doubles the advance until turned off", "\x1bW1AB\x1bW\x00" "C"s,
       {G('A', 0, 0, kDouble), G('B', 0, 0.2, kDouble), G('C', 0, 0.4), kEnd}},
      {"SO doubles the rest of the line only", "\x0e" "A\r\nB\x0e" "C\x14" "D",
       {G('A', 0, 0, kDouble), G('B', 1, 0), G('C', 1, 0.1, kDouble), G('D', 1, 0.3), kEnd}},
      {"ESC @ puts every mode back", "\x1bM\x0f\x1b" "E\x1b" "4\x1b-1\x1bW1\x1b@A", {G('A', 0, 0), kEnd}},
      {"ESC ! sets the modes by its bits", "\x1b!\x09" "A\x1b!\x00" "B"s,
       {G('A', 0, 0, PrintLook{.cpi = 12, .bold = true}), G('B', 0, 1.0 / 12), kEnd}},

      // Skipped sequences: none of their bytes prints, the text after them does.
      {"one parameter", "\x1b" "3$A\x1bR" "BC", {G('A', 0, 0), G('C', 0, 0.1), kEnd}},
      {"two parameters", "\x1b$AB" "C\x1b\\DE" "F", {G('C', 0, 0), G('F', 0, 0.1), kEnd}},
      {"ESC C with lines or with NUL and inches", "\x1b" "CBA\x1b" "C\x00" "BC"s, {G('A', 0, 0), G('C', 0, 0.1), kEnd}},
      {"bit image with a counted length", "\x1bK\x03\x00xyzA"s, {G('A', 0, 0), kEnd}},
      {"ESC * by its mode: one byte a column, three in a 24-dot mode",
       "\x1b*\x00\x02\x00" "abA\x1b*\x20\x02\x00" "abcdefB"s, {G('A', 0, 0), G('B', 0, 0.1), kEnd}},
      {"nine-dot image, two bytes a column", "\x1b^\x00\x02\x00" "abcdA"s, {G('A', 0, 0), kEnd}},
      {"a length of 256 and more", "\x1bL\x00\x01"s + std::string(256, 'x') + "A", {G('A', 0, 0), kEnd}},
      {"ESC ( with a two-byte length", "\x1b(U\x01\x00xA"s, {G('A', 0, 0), kEnd}},
      {"defined characters, twelve bytes each", "\x1b&\x00" "AB"s + std::string(24, 'x') + "C", {G('C', 0, 0), kEnd}},
      {"tab stops up to a NUL", "\x1b" "Dabc\x00" "A\x1b" "B\x10\x00" "B"s, {G('A', 0, 0), G('B', 0, 0.1), kEnd}},
      {"an unknown command byte alone", "\x1byA\x1b\xb0" "B", {G('A', 0, 0), G('B', 0, 0.1), kEnd}},
      {"ESC ESC: the second is the unknown command", "\x1b\x1b" "A", {G('A', 0, 0), kEnd}},
      {"parameters that look like control codes", "\x1b" "3\x0c" "A\x1bR\x0f" "B", {G('A', 0, 0), G('B', 0, 0.1), kEnd}},
      {"other control bytes print nothing", "\x00\x07\x0b\x18" "A\x7f"s, {G('A', 0, 0), G('\x7f', 0, 0.1), kEnd}},

      // Moving on the page.
      {"CR without LF overprints", "AB\rC_", {G('A', 0, 0), G('B', 0, 0.1), G('C', 0, 0), G('_', 0, 0.1), kEnd}},
      {"LF keeps the column, CR LF starts the line", "A\nB\r\nC", {G('A', 0, 0), G('B', 1, 0.1), G('C', 2, 0), kEnd}},
      {"FF ends the page at the left edge", "AB\fC", {G('A', 0, 0), G('B', 0, 0.1), kEnd, G('C', 0, 0), kEnd}},
      {"nothing after the last FF", "A\f", {G('A', 0, 0), kEnd}},
      {"nothing printed, no page", "\r\n\x1b" "E", {}},

      // Where a sheet ends (pages of three lines): at a form feed, or when
      // something is printed below its last line; line feeds alone end none.
      {"a line past the page length starts the next sheet", "A\r\nB\r\nC\r\nD",
       {G('A', 0, 0), G('B', 1, 0), G('C', 2, 0), kEnd, G('D', 0, 0), kEnd}, 3},
      {"a full page then a form feed is one sheet", "A\r\nB\r\nC\r\n\f",
       {G('A', 0, 0), G('B', 1, 0), G('C', 2, 0), kEnd}, 3},
      {"a full page, a form feed, text: the text opens the second sheet", "A\r\nB\r\nC\r\n\fD",
       {G('A', 0, 0), G('B', 1, 0), G('C', 2, 0), kEnd, G('D', 0, 0), kEnd}, 3},
      {"after a full page two form feeds: the second ejects the sheet the first began", "A\r\nB\r\nC\r\n\f\f",
       {G('A', 0, 0), G('B', 1, 0), G('C', 2, 0), kEnd, kEnd}, 3},
      {"two form feeds: the second sheet blank", "A\f\f", {G('A', 0, 0), kEnd, kEnd}, 3},
      {"a form feed first ejects the sheet in the printer", "\fA", {kEnd, G('A', 0, 0), kEnd}, 3},
      {"line feeds past the page end no sheet by themselves", "A\n\n\n\n\n\n\n\n",
       {G('A', 0, 0), kEnd}, 3},
      {"a form feed after line feeds past the page is one sheet", "A\n\n\n\n\n\f\rB",
       {G('A', 0, 0), kEnd, G('B', 0, 0), kEnd}, 3},
      {"text below the page lands at its line on the next sheet, with no blank sheet between",
       "A\n\n\n\n\rB\n\n\n\n\n\n\n\rC",
       {G('A', 0, 0), kEnd, G('B', 1, 0), kEnd, G('C', 2, 0), kEnd}, 3},
      {"a sheet begun by text below the page ends at the form feed; the next one is blank",
       "A\r\nB\r\nC\r\nD\f\f",
       {G('A', 0, 0), G('B', 1, 0), G('C', 2, 0), kEnd, G('D', 0, 0), kEnd, kEnd}, 3},
      {"a full last line and a form feed is one sheet", "AB\f", {G('A', 0, 0), G('B', 0, 0.1), kEnd}, 1, 0.2},
      {"BS backs one character, not past the edge", "\bAB\bC\x1bW1\bD",
       {G('A', 0, 0), G('B', 0, 0.1), G('C', 0, 0.1), G('D', 0, 0, kDouble), kEnd}},
      {"HT to the next stop of eight characters", "\tA\tB\x1bM\tC",
       {G('A', 0, 0.8), G('B', 0, 1.6), G('C', 0, 2.0, kCpi12), kEnd}},
      {"HT past the width is ignored", "\t\tA", {G('A', 0, 0.8), kEnd}, 66, 1.0},

      // Wrapping at the printable width.
      {"a glyph past the width goes to the next line", "ABCD",
       {G('A', 0, 0), G('B', 0, 0.1), G('C', 0, 0.2), G('D', 1, 0), kEnd}, 66, 0.3},
      {"a double-width glyph wraps when its second half would not fit", "AB\x1bW1" "C",
       {G('A', 0, 0), G('B', 0, 0.1), G('C', 1, 0, kDouble), kEnd}, 66, 0.3},
      {"a wrap on the last line starts a page", "ABC", {G('A', 0, 0), G('B', 0, 0.1), kEnd, G('C', 0, 0), kEnd}, 1, 0.2},
      {"a glyph wider than the line is dropped", "\x1bW1" "A\x1bW0B", {G('B', 0, 0), kEnd}, 66, 0.15},
  };
}

TEST(PageStream, TurnsBytesIntoPageOperations) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    ExpectOps(Print(c.bytes, c.lines, c.width), c.ops);
  }
}

// A stream may be cut anywhere, inside a sequence or its data: fed in two
// parts at every cut, and byte by byte, it prints what it prints in one piece.
TEST(PageStream, ACutStreamPrintsAsAWholeOne) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    // Both ends are included, so an empty first part and an empty second part are fed too. A
    // stream of 261 bytes is run 262 times here, each time on a new PageStream.
    for (std::size_t cut = 0; cut <= c.bytes.size(); ++cut) {
      SCOPED_TRACE("cut at " + std::to_string(cut));
      PageStream stream(c.lines, c.width);
      Ops out;
      stream.feed(std::string_view(c.bytes).substr(0, cut), out);
      stream.feed(std::string_view(c.bytes).substr(cut), out);
      stream.finish(out);
      ExpectOps(out, c.ops);
    }
    PageStream stream(c.lines, c.width);
    Ops out;
    // The view points at the loop's own copy of the byte and is good for this one call, so the
    // stream has to carry a half-read sequence in its own state.
    for (char b : c.bytes) stream.feed(std::string_view(&b, 1), out);
    stream.finish(out);
    ExpectOps(out, c.ops);
  }
}

// A table as the reports print it: each page's 66 lines, then the form feed
// before the next page's first line. Every sheet holds a page, none is blank.
TEST(PageStream, FullPagesEachEndedByAFormFeedGiveNoBlankSheets) {
  std::string stream;
  for (int page = 0; page < 3; ++page) {
    // The line feed of the 66th row already moves below the last line. The form feed that follows
    // must end this sheet and not a blank one after it.
    for (int line = 0; line < 66; ++line) stream += "row\r\n";
    stream += '\f';
  }
  const Ops out = Print(stream + "last\r\n");
  // Starts with one counter and gains another at each page end, so the last counter belongs to the
  // sheet after the final page end and stays 0.
  std::vector<int> glyphsOnSheet(1, 0);
  for (const auto& op : out) {
    if (op.kind == PageOperation::Kind::PageEnd)
      glyphsOnSheet.push_back(0);
    else
      ++glyphsOnSheet.back();
  }
  // 66 rows of three letters make 198 glyphs a sheet, and "last" makes 4. A blank sheet would show
  // up as an extra 0 before the 4.
  EXPECT_EQ(glyphsOnSheet, (std::vector<int>{66 * 3, 66 * 3, 66 * 3, 4, 0}));
  EXPECT_EQ(out[66 * 3 - 1].line, 65);
}

// Full lines of every pitch end exactly at the width: the last character of
// the line is on it, the next one wraps, however many were added up.
TEST(PageStream, AFullLineFitsTheWidthExactly) {
  struct Line { const char* codes; int characters; };
  // The counts are the whole characters in 8 inches: 8 x 12 = 96, 8 x 15 = 120, 8 x 20 = 160, and
  // 8 x 17.142857 = 137.14, so 137.
  const Line lines[] = {{"", 80}, {"\x1bM", 96}, {"\x1bg", 120}, {"\x0f", 137}, {"\x1bM\x0f", 160}};
  for (const auto& l : lines) {
    SCOPED_TRACE(l.characters);
    const Ops out = Print(l.codes + std::string(l.characters + 1, 'x'));
    // One glyph more than fits, plus the page end. It has to be an ASSERT, as the lines below
    // index into the list.
    ASSERT_EQ(out.size(), static_cast<std::size_t>(l.characters + 2));
    EXPECT_EQ(out[l.characters - 1].line, 0);
    // Compared with no tolerance: a position that had drifted even slightly above the width by
    // repeated adding would fail.
    EXPECT_LE(out[l.characters - 1].inches + 1 / out[l.characters - 1].look.cpi, 8.0);
    EXPECT_EQ(out[l.characters].line, 1);
    EXPECT_EQ(out[l.characters].inches, 0);
  }
}

TEST(PageStream, FinishDropsASequenceCutOffAndStartsAfresh) {
  using namespace std::string_literals;
  // Cut after ESC, before a parameter, inside a length, inside counted data, inside a two-byte
  // length, and in a tab list with no closing NUL.
  const std::string cutOff[] = {"\x1b", "\x1bW", "\x1bK\x05", "\x1bK\x05\x00" "ab"s, "\x1b(U\x02", "\x1b" "Dab"};
  for (const auto& tail : cutOff) {
    SCOPED_TRACE(::testing::PrintToString(tail));
    PageStream stream(66, 8);
    Ops out;
    // The text before the cut sets bold and 12 cpi and moves to the second line, so a look or
    // position surviving finish would show in the next stream.
    stream.feed("\x1b" "E\x1bMA\r\nB" + tail, out);
    stream.finish(out);
    ExpectOps(out, {G('A', 0, 0, PrintLook{.cpi = 12, .bold = true}), G('B', 1, 0, PrintLook{.cpi = 12, .bold = true}),
                    kEnd});
    // What follows is a new stream: none of the cut sequence's bytes, the reset look, the top of a page.
    out.clear();
    // The same object is used again on purpose. With the image cut after two of its five bytes,
    // three would still be owed, and both letters would vanish if finish kept that count.
    stream.feed("ab", out);
    stream.finish(out);
    ExpectOps(out, {G('a', 0, 0), G('b', 0, 0.1), kEnd});
  }
}

}  // namespace
}  // namespace qm

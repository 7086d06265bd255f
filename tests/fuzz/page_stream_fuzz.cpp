// The printer stream interpreter on arbitrary bytes. The first three bytes
// choose the page (lines and width) and where the stream is cut into feeds;
// the rest is the stream. No glyph lies outside the width or below the
// page's last line, every byte is taken (the cut stream prints as the whole
// one does, and after the end a new stream starts clean).
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/page_stream.h"

namespace {

using Ops = std::vector<qm::PageOperation>;

void CheckPage(const Ops& ops, int lines, double width, std::size_t bytes) {
  std::size_t glyphs = 0;
  for (const auto& op : ops) {
    if (op.kind == qm::PageOperation::Kind::PageEnd) continue;
    ++glyphs;
    const double advance = (op.look.doubleWidth ? 2 : 1) / op.look.cpi;
    if (op.line < 0 || op.line >= lines) __builtin_trap();
    if (op.inches < 0 || op.inches + advance > width + 1e-9) __builtin_trap();
    if (op.ch < 32) __builtin_trap();
  }
  if (glyphs > bytes) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int lines = 1 + data[0] % 100;
  const double width = 0.1 * (1 + data[1] % 140);  // up to 14 inches
  const std::size_t chunk = 1 + data[2] % 64;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 3, size - 3);

  qm::PageStream whole(lines, width);
  Ops once;
  whole.feed(stream, once);
  whole.finish(once);
  CheckPage(once, lines, width, stream.size());

  qm::PageStream cut(lines, width);
  Ops pieces;
  for (std::size_t at = 0; at < stream.size(); at += chunk) cut.feed(stream.substr(at, chunk), pieces);
  cut.finish(pieces);
  if (pieces != once) __builtin_trap();

  // Nothing of the stream, not a cut-off sequence, reaches past its end.
  Ops after;
  cut.feed("A", after);
  cut.finish(after);
  const qm::PageOperation glyph{qm::PageOperation::Kind::Glyph, 0, 0, 'A', {}};
  const qm::PageOperation end{qm::PageOperation::Kind::PageEnd, 0, 0, 0, {}};
  if (after != Ops{glyph, end}) __builtin_trap();
  return 0;
}

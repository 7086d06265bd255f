// The output channel: the line rule on the screen end and the printer end.
#include "printing/output_channel.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/printer.h"
#include "platform/runtime_error.h"
#include "platform/screen_buffer.h"

namespace qm {

void OutputChannel::openScreen(ScreenBuffer& screen, int lineWidth) {
  close();
  s_.end = End::Screen;
  s_.screen = &screen;
  s_.lineWidth = lineWidth;
  s_.column = 0;
}

void OutputChannel::openPrinter(PrinterPort& printer, int lineWidth) {
  close();
  s_.end = End::Printer;
  s_.printer = &printer;
  // A chunk and the line that fills it, without growing on the way.
  s_.pending.reserve(2 * kPrinterChunk);
  s_.lineWidth = lineWidth;
  s_.column = 0;
}

// The floor's CloseOutputChannel closes the same way when every channel is
// closed; this layer stands beside the floor and cannot call it.
void OutputChannel::close() {
  std::string held;
  held.swap(s_.pending);
  PrinterPort* printer = s_.end == End::Printer ? s_.printer : nullptr;
  s_.end = End::None;
  s_.screen = nullptr;
  s_.printer = nullptr;
  s_.column = 0;
  // Bytes held for a printer whose port has gone (an error closed it) are dropped.
  if (printer != nullptr && printer->isOpen() && !held.empty()) printer->write(held);
}

void OutputChannel::flush() {
  if (s_.end != End::Printer || s_.pending.empty()) return;
  // The held bytes are gone whether or not the port takes them; the buffer
  // keeps its room for the next chunk.
  try {
    s_.printer->write(s_.pending);
  } catch (...) {
    s_.pending.clear();
    throw;
  }
  s_.pending.clear();
}

void OutputChannel::put(std::string_view bytes) {
  if (s_.end == End::None) throw RunTimeError(kBadFileNumber);
  if (s_.end == End::Screen) {
    s_.screen->write(bytes);
  } else {
    s_.pending.append(bytes);
  }
}

void OutputChannel::putLineEnd() {
  if (s_.end == End::None) throw RunTimeError(kBadFileNumber);
  if (s_.end == End::Screen) {
    s_.screen->newLine();
  } else {
    s_.pending.append("\r\n");
    if (s_.pending.size() >= kPrinterChunk) flush();
  }
  s_.column = 0;
}

void OutputChannel::text(std::string_view t) {
  if (s_.end == End::None) throw RunTimeError(kBadFileNumber);
  const int length = static_cast<int>(t.size());
  // Most items fit well inside the line: held for the printer as they are.
  if (s_.end == End::Printer && s_.column + length < s_.lineWidth) {
    s_.pending.append(t);
    s_.column += length;
    return;
  }
  if (s_.column > 0 && s_.column + length > s_.lineWidth && length <= s_.lineWidth) putLineEnd();
  while (!t.empty()) {
    // As much as fits before the line width; the line then ends at once.
    const std::size_t room = s_.lineWidth > s_.column ? static_cast<std::size_t>(s_.lineWidth - s_.column) : 1;
    const std::size_t n = std::min(room, t.size());
    put(t.substr(0, n));
    s_.column += static_cast<int>(n);
    t.remove_prefix(n);
    if (s_.column >= s_.lineWidth) putLineEnd();
  }
}

void OutputChannel::laidOut(std::string_view bytes, int columns) {
  if (s_.end == End::None) throw RunTimeError(kBadFileNumber);
  if (columns >= room()) throw std::logic_error("laid-out items that do not fit the line");
  s_.pending.append(bytes);
  s_.column += columns;
}

void OutputChannel::blanks(int n) {
  if (n > 0) text(std::string(static_cast<std::size_t>(n), ' '));
}

void OutputChannel::newLine() { putLineEnd(); }

void OutputChannel::endLineUnlessEnded() {
  if (s_.column != 0) putLineEnd();
}

void OutputChannel::control(char c) {
  if (s_.end == End::None) throw RunTimeError(kBadFileNumber);
  if (s_.end == End::Printer) s_.pending.push_back(c);
}

void OutputChannel::code(std::string_view bytes) {
  if (s_.end == End::None) throw RunTimeError(kBadFileNumber);
  if (s_.end == End::Printer) s_.pending.append(bytes);
}

}  // namespace qm

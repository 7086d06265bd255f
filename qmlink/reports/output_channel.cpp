// The output channel: the line rule on the screen end and the printer end.
#include "records/report_state.h"

#include <algorithm>
#include <stdexcept>

#include "platform/printer.h"
#include "platform/runtime_error.h"
#include "platform/screen_buffer.h"

namespace qm {

void OutputChannel::openScreen(ScreenBuffer& screen, int lineWidth) {
  close();
  end_ = End::Screen;
  screen_ = &screen;
  lineWidth_ = lineWidth;
  column_ = 0;
}

void OutputChannel::openPrinter(PrinterPort& printer, int lineWidth) {
  close();
  end_ = End::Printer;
  printer_ = &printer;
  // A chunk and the line that fills it, without growing on the way.
  pending_.reserve(2 * kPrinterChunk);
  lineWidth_ = lineWidth;
  column_ = 0;
}

void OutputChannel::close() {
  std::string held;
  held.swap(pending_);
  PrinterPort* printer = end_ == End::Printer ? printer_ : nullptr;
  end_ = End::None;
  screen_ = nullptr;
  printer_ = nullptr;
  column_ = 0;
  // Bytes held for a printer whose port has gone (an error closed it) are dropped.
  if (printer != nullptr && printer->isOpen() && !held.empty()) printer->write(held);
}

void OutputChannel::flush() {
  if (end_ != End::Printer || pending_.empty()) return;
  // The held bytes are gone whether or not the port takes them; the buffer
  // keeps its room for the next chunk.
  try {
    printer_->write(pending_);
  } catch (...) {
    pending_.clear();
    throw;
  }
  pending_.clear();
}

void OutputChannel::put(std::string_view bytes) {
  if (end_ == End::None) throw RunTimeError(kBadFileNumber);
  if (end_ == End::Screen) {
    screen_->write(bytes);
  } else {
    pending_.append(bytes);
  }
}

void OutputChannel::endLine() {
  if (end_ == End::None) throw RunTimeError(kBadFileNumber);
  if (end_ == End::Screen) {
    screen_->newLine();
  } else {
    pending_.append("\r\n");
    if (pending_.size() >= kPrinterChunk) flush();
  }
  column_ = 0;
}

void OutputChannel::text(std::string_view t) {
  if (end_ == End::None) throw RunTimeError(kBadFileNumber);
  const int length = static_cast<int>(t.size());
  // Most items fit well inside the line: held for the printer as they are.
  if (end_ == End::Printer && column_ + length < lineWidth_) {
    pending_.append(t);
    column_ += length;
    return;
  }
  if (column_ > 0 && column_ + length > lineWidth_ && length <= lineWidth_) endLine();
  while (!t.empty()) {
    // As much as fits before the line width; the line then ends at once.
    const std::size_t room = lineWidth_ > column_ ? static_cast<std::size_t>(lineWidth_ - column_) : 1;
    const std::size_t n = std::min(room, t.size());
    put(t.substr(0, n));
    column_ += static_cast<int>(n);
    t.remove_prefix(n);
    if (column_ >= lineWidth_) endLine();
  }
}

void OutputChannel::laidOut(std::string_view bytes, int columns) {
  if (end_ == End::None) throw RunTimeError(kBadFileNumber);
  if (columns >= room()) throw std::logic_error("laid-out items that do not fit the line");
  pending_.append(bytes);
  column_ += columns;
}

void OutputChannel::blanks(int n) {
  if (n > 0) text(std::string(static_cast<std::size_t>(n), ' '));
}

void OutputChannel::lineEnd() { endLine(); }

void OutputChannel::finishLine() {
  if (column_ != 0) endLine();
}

void OutputChannel::control(char c) {
  if (end_ == End::None) throw RunTimeError(kBadFileNumber);
  if (end_ == End::Printer) pending_.push_back(c);
}

void OutputChannel::code(std::string_view bytes) {
  if (end_ == End::None) throw RunTimeError(kBadFileNumber);
  if (end_ == End::Printer) pending_.append(bytes);
}

}  // namespace qm

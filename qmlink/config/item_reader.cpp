#include "config/item_reader.h"

#include "config/textforms.h"
#include "platform/runtime_error.h"

namespace qm {
namespace {

constexpr char kEndOfFile = 26;  // Ctrl-Z

}  // namespace

// The end of the data is met in two ways. A Ctrl-Z byte is the logical end of
// a file: it ends an item that has begun, like a line end would. The physical
// end of the data inside an item (no comma, line end or Ctrl-Z after it, such
// as a count item on a last line without its line end) does the same, unless
// the reader was told that it is input past end, error 62. The start of an
// item when no data is left is error 62 either way.
ItemReader::ItemReader(std::string_view data, CutItem cutItem) : data_(data), cutItem_(cutItem) {
  const size_t mark = data_.find(kEndOfFile);
  endMarked_ = mark != std::string::npos;
  end_ = endMarked_ ? mark : data_.size();
}

bool ItemReader::atEnd() const { return !more(); }

void ItemReader::startItem() {
  while (more() && peek() == ' ') ++pos_;
  if (!more()) throw RunTimeError(kInputPastEnd);
}

std::string ItemReader::takeUntil(std::string_view stops) {
  const size_t start = pos_;
  while (more() && pos_ - start < kMaxTextLength && stops.find(peek()) == std::string_view::npos) ++pos_;
  if (!more() && !endMarked_ && cutItem_ == CutItem::InputPastEnd) throw RunTimeError(kInputPastEnd);
  return data_.substr(start, pos_ - start);
}

void ItemReader::consumeSeparator() {
  while (more() && (peek() == ' ' || peek() == '\t')) ++pos_;
  if (!more()) return;
  const char c = peek();
  if (c == ',') {
    ++pos_;
  } else if (c == '\r') {
    for (++pos_; more() && peek() == '\n';) ++pos_;
  } else if (c == '\n') {
    for (++pos_; more() && (peek() == '\r' || peek() == '\n');) ++pos_;
  }
}

std::string ItemReader::ReadTextItem() {
  startItem();
  std::string item;
  if (peek() == '"') {
    ++pos_;
    item = takeUntil("\"");
    if (more() && peek() == '"') ++pos_;  // the closing quote
  } else {
    item = takeUntil(",\r\n");
  }
  consumeSeparator();
  return item;
}

double ItemReader::ReadNumberItem() {
  startItem();
  const std::string item = takeUntil(", \r\n");
  consumeSeparator();
  return TextToNumber(item);
}

}  // namespace qm

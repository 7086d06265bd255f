#pragma once
// Reads text and number items, one after the other, from the content of a
// file: items are separated by commas or line ends, text items may be quoted.
#include <string>
#include <string_view>

namespace qm {

// What the end of the data does to an item that has begun (a last line
// without its line end). At the very start of an item it is always input past
// end, error 62.
enum class CutItem {
  Ends,          // it ends the item, as a line end would
  InputPastEnd,  // error 62, for files that must end every item themselves
};

class ItemReader {
 public:
  explicit ItemReader(std::string_view data, CutItem cutItem = CutItem::Ends);
  // No unread data; a Ctrl-Z byte (26) counts as the end.
  bool atEnd() const;
  // Blanks skipped; a quoted item runs to the next quote (commas and line ends
  // included), any other to the next comma or line end, trailing blanks kept.
  std::string ReadTextItem();
  // Blanks skipped; the characters up to the next comma, blank or line end,
  // as TextToNumber reads them.
  double ReadNumberItem();

 private:
  bool more() const { return pos_ < end_; }
  char peek() const { return data_[pos_]; }
  void startItem();
  // Takes characters up to one of `stops` or 255 of them. Running into the
  // end of the data without a Ctrl-Z mark there is error 62 when the rule
  // says so.
  std::string takeUntil(std::string_view stops);
  void consumeSeparator();

  std::string data_;
  size_t pos_ = 0;
  size_t end_;          // logical end: the first Ctrl-Z byte, else the data's size
  bool endMarked_;      // a Ctrl-Z byte stands at end_
  CutItem cutItem_;
};

}  // namespace qm

#pragma once
// The output channel: where report lines go, the text screen or the printer.
#include <cstddef>
#include <string_view>

#include "records/report_state.h"

namespace qm {

// Writes through a channel's state (the report state's, or one of its own in
// a test); copies write through the same state. The channel counts the
// characters written since the last line end itself (the screen's own
// wrapping is never relied on) and ends a line by itself at its line width:
// 1. an item that does not fit in the rest of the line, and is not itself
//    longer than the line, starts on a new line;
// 2. as soon as the column reaches the line width, a line end follows;
// 3. an explicit line end resets the column.
// A line end is CR LF on the printer, a move to the next row on the screen.
// The screen keeps its own width; only the printer's is widened, while a
// RowWidth lives, for rows that end by their own line ends.
// Writing to a closed channel is error 52.
class OutputChannel {
 public:
  using End = ChannelEnd;

  explicit OutputChannel(ChannelState& state) : s_(state) {}

  void openScreen(ScreenBuffer& screen, int lineWidth);
  // The printer port must already be open.
  void openPrinter(PrinterPort& printer, int lineWidth);
  // Sends what is still held for the printer and closes the channel (not the port).
  void close();
  bool isOpen() const { return s_.end != End::None; }
  End end() const { return s_.end; }

  int column() const { return s_.column; }
  int lineWidth() const { return s_.lineWidth; }

  // The table's and the chart's rows: while it lives, the printer's line is
  // kRowLineWidth wide, so that no automatic line end falls inside a row;
  // then the width before comes back (also when an error ends the rows).
  // The screen keeps the width of the screen: its rows end by the line rule.
  class RowWidth {
   public:
    explicit RowWidth(OutputChannel channel) : state_(channel.s_), before_(channel.lineWidth()) {
      channel.setLineWidth(kRowLineWidth);
    }
    ~RowWidth() { OutputChannel(state_).setLineWidth(before_); }
    RowWidth(const RowWidth&) = delete;
    RowWidth& operator=(const RowWidth&) = delete;

   private:
    ChannelState& state_;
    int before_;
  };
  static constexpr int kRowLineWidth = 400;

  // A text item (rules 1 and 2).
  void text(std::string_view cp437);
  // A run of n blanks as one item; n <= 0 writes nothing.
  void blanks(int n);
  // A line end, always: at the start of a line it makes an empty one.
  void newLine();
  // A line end unless the line has just been ended (by the line rule or
  // explicitly), so a line that filled the width is not followed by an empty one.
  void endLineUnlessEnded();
  // A control character (form feed, line feed) or printer code bytes: no
  // column is counted, no line rule applies. Both are for the paper only;
  // on the screen they are dropped.
  void control(char c);
  void code(std::string_view bytes);
  // The columns left on the printer's line: text items of fewer columns in
  // all than this are only counted by the line rule. 0 on the screen, where
  // every item goes through the rule.
  int room() const { return s_.end == End::Printer ? s_.lineWidth - s_.column : 0; }
  // Text items and printer codes laid out beforehand, `columns` of the bytes
  // text, fewer than room(): the same bytes and column as writing them one by
  // one. A table row is then one call rather than one a cell.
  void laidOut(std::string_view bytes, int columns);
  // Hands what is held for the printer to the port. The printer end hands
  // over whole lines once they fill a chunk, and everything at a flush: the
  // program flushes before it waits for the operator and when it closes.
  void flush();
  static constexpr std::size_t kPrinterChunk = 4096;

 private:
  void put(std::string_view bytes);
  // The end's own line end, for the line rule and both explicit line ends.
  void putLineEnd();
  // The printer's line width; the screen's stays.
  void setLineWidth(int width) {
    if (s_.end != End::Screen) s_.lineWidth = width;
  }

  ChannelState& s_;
};

}  // namespace qm

#pragma once
// The state of report output: the output channel with its line rule, the
// geometry computed when output to the printer or the screen is set up, and
// the page state that lasts from one printer run to the next.
#include <cstddef>
#include <string>
#include <string_view>

namespace qm {

class ScreenBuffer;
class PrinterPort;

// Where report lines go: the text screen or the printer. The channel counts
// the characters written since the last line end itself (the screen's own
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
  enum class End { None, Screen, Printer };

  void openScreen(ScreenBuffer& screen, int lineWidth);
  // The printer port must already be open.
  void openPrinter(PrinterPort& printer, int lineWidth);
  // Sends what is still held for the printer and closes the channel (not the port).
  void close();
  bool isOpen() const { return end_ != End::None; }
  End end() const { return end_; }

  int column() const { return column_; }
  int lineWidth() const { return lineWidth_; }

  // The table's and the chart's rows: while it lives, the printer's line is
  // kRowLineWidth wide, so that no automatic line end falls inside a row;
  // then the width before comes back (also when an error ends the rows).
  // The screen keeps the width of the screen: its rows end by the line rule.
  class RowWidth {
   public:
    explicit RowWidth(OutputChannel& channel) : channel_(channel), before_(channel.lineWidth_) {
      channel.setLineWidth(kRowLineWidth);
    }
    ~RowWidth() { channel_.setLineWidth(before_); }
    RowWidth(const RowWidth&) = delete;
    RowWidth& operator=(const RowWidth&) = delete;

   private:
    OutputChannel& channel_;
    int before_;
  };
  static constexpr int kRowLineWidth = 400;

  // A text item (rules 1 and 2).
  void text(std::string_view cp437);
  // A run of n blanks as one item; n <= 0 writes nothing.
  void blanks(int n);
  void lineEnd();
  // A line end unless the line has just been ended (by the line rule or
  // explicitly), so a line that filled the width is not followed by an empty one.
  void finishLine();
  // A control character (form feed, line feed) or printer code bytes: no
  // column is counted, no line rule applies. Both are for the paper only;
  // on the screen they are dropped.
  void control(char c);
  void code(std::string_view bytes);
  // The columns left on the printer's line: text items of fewer columns in
  // all than this are only counted by the line rule. 0 on the screen, where
  // every item goes through the rule.
  int room() const { return end_ == End::Printer ? lineWidth_ - column_ : 0; }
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
  void endLine();
  // The printer's line width; the screen's stays.
  void setLineWidth(int width) {
    if (end_ != End::Screen) lineWidth_ = width;
  }

  End end_ = End::None;
  ScreenBuffer* screen_ = nullptr;
  PrinterPort* printer_ = nullptr;
  std::string pending_;  // printer bytes not yet handed to the port
  int column_ = 0;
  int lineWidth_ = 80;
};

struct ReportState {
  OutputChannel channel;
  bool printerOutput = false;   // output goes to the printer (data output item 2)
  int extraOutputItem = 0;      // 163 (form feed, item 0) on the printer, 0 on the screen
  bool outputAborted = false;   // the operator stopped a screen output at a pause

  int printableWidth = 80;
  int outputWidth = 80;         // without the margin; 7 x readingsPerRow + 10 once set up
  int outputMargin = 0;
  int outputCentre = 40;
  int deviceLineWidth = 80;     // outputMargin + outputWidth: the printer channel's width
  int readingsPerRow = 10;
  int chartScale = 50;
  int chartPointChar = 249, chartBarChar = 220;

  int pageLinesUsed = 0;        // printer lines on the current page; kept from run to run on the same paper
  bool pageEjected = false;     // the last ReservePageLines on the printer started a page
  bool screenPaused = false;    // the last ReservePageLines on the screen paused
  std::string reportTitle;
};

}  // namespace qm

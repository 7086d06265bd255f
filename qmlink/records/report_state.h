#pragma once
// The state of report output: the output channel's state, the
// geometry computed when output to the printer or the screen is set up, and
// the page state that lasts from one printer run to the next.
#include <string>

namespace qm {

class ScreenBuffer;
class PrinterPort;

// Where report lines go and how far the line on it has come: the plain
// state of the output channel, which the report engine's OutputChannel
// writes through (the line rule lives there).
enum class ChannelEnd { None, Screen, Printer };

struct ChannelState {
  ChannelEnd end = ChannelEnd::None;
  ScreenBuffer* screen = nullptr;
  PrinterPort* printer = nullptr;
  std::string pending;  // printer bytes not yet handed to the port
  int column = 0;       // characters written since the last line end
  int lineWidth = 80;
};

struct ReportState {
  ChannelState channel;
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

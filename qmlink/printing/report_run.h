#pragma once
// What a report is written with, and the screen beside it. The printing layer
// lays out every report on the output channel alone; what only the screen
// shows while it does (clearing, colours, notices, the full-page pause) goes
// to a ReportScreen, which a program without a screen leaves doing nothing.
#include <string>
#include <string_view>

#include "records/analysis_state.h"
#include "records/dataset.h"
#include "records/message_table.h"
#include "records/report_state.h"
#include "records/setup_records.h"

namespace qm {

// The looks the screen gives report text; nothing of them reaches the paper.
enum class ReportColour {
  Normal,
  Title,      // a report's title: inverse
  Highlight,  // a table cell: the highest window, or inside the chosen chart scale
  Accent,     // a table cell: the lowest window
};

// The screen side of a report. The defaults do nothing: a report run without
// a screen writes the same bytes to the printer.
class ReportScreen {
 public:
  virtual ~ReportScreen() = default;
  // A report, or a page of the table or the chart, starts on a clear screen.
  virtual void clear() {}
  virtual void colour(ReportColour) {}
  // Message 232 on the screen while the printer is written.
  virtual void printingNotice() {}
  // Whether the screen output has reached the row above the last one.
  virtual bool full() const { return false; }
  // The pause of a full screen: true when the operator stops the output.
  virtual bool pauseAskingStop() { return false; }
  // A line to the operator on the screen, even while printing.
  virtual void noteLine(std::string_view) {}
};

// The data set and the analysis answers and results a report lays out, the
// output state it writes through, the printer setup (page length, codes,
// line width) and the texts. The analysis results are written too: the
// window extremes leave the averages the table marks, the chart its low
// value; and the range: the time-weighted average ends it at its span's end.
struct ReportRun {
  const DataSet& data;
  ReportState& report;
  const MessageTable& messages;
  AnalysisResults& analysis;
  RangeSelection& range;
  const PrinterSetup& printer;
  ReportScreen& screen;
  const std::string& message(int n) const { return messages(n); }
};

}  // namespace qm

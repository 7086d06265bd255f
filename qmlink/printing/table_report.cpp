// The table of averaged readings: rows of a time and readingsPerRow cells,
// each cell the average of one group of readings; the moving window's
// extremes and the values inside the chosen chart scale are highlighted.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/setup_files.h"
#include "config/textforms.h"
#include "data/analyses.h"
#include "data/group_averages.h"
#include "data/reading_pictures.h"
#include "printing/analysis_reports.h"
#include "printing/output_channel.h"
#include "printing/page_control.h"
#include "printing/quantity_text.h"
#include "printing/report_lines.h"

namespace qm {
namespace {

// Where a row's items go. They are held and handed to the channel as one
// laid-out item while they fit in the rest of the printer's line, where the
// line rule would only count them; from the first item that would not fit,
// and on the screen from the start, each goes to the channel itself.
class RowWriter {
 public:
  static constexpr std::size_t kPadded = 16;  // the storage of a cell's text at least

  explicit RowWriter(OutputChannel out) : out_(out) {}
  // A row begins: held while the channel's line has room.
  void start() { room_ = out_.room(); }
  void text(std::string_view t) {
    const int columns = columns_ + static_cast<int>(t.size());
    if (columns < room_ && size_ + t.size() <= kBytes) {
      std::memcpy(bytes_ + size_, t.data(), t.size());
      size_ += t.size();
      columns_ = columns;
      return;
    }
    textBeyond(t);
  }
  // A cell's text, whose storage holds at least kPadded bytes: a short one
  // is copied kPadded bytes at a time, which costs no call.
  void paddedText(std::string_view t) {
    const int columns = columns_ + static_cast<int>(t.size());
    if (t.size() <= kPadded && columns < room_ && size_ + kPadded <= kBytes) {
      std::memcpy(bytes_ + size_, t.data(), kPadded);
      size_ += t.size();
      columns_ = columns;
      return;
    }
    text(t);
  }
  void code(std::string_view c) {
    if (room_ > 0 && size_ + c.size() <= kBytes) {
      std::memcpy(bytes_ + size_, c.data(), c.size());
      size_ += c.size();
      return;
    }
    pass();
    out_.code(c);
  }
  // Hands over what is held.
  void end() { pass(); }

 private:
  static constexpr std::size_t kBytes = 1024;

  // An item that fits in the line but not in the buffer goes after what is
  // held; one that does not fit in the line goes through the line rule, and
  // so does the rest of the row.
  void textBeyond(std::string_view t) {
    pass();
    const int length = static_cast<int>(t.size());
    if (length < room_ && t.size() <= kBytes) {
      std::memcpy(bytes_, t.data(), t.size());
      size_ = t.size();
      columns_ = length;
      return;
    }
    room_ = 0;
    out_.text(t);
  }
  void pass() {
    const std::string_view held(bytes_, size_);
    if (columns_ > 0) {
      out_.laidOut(held, columns_);
    } else if (size_ > 0) {
      out_.code(held);
    }
    room_ -= columns_;
    size_ = 0;
    columns_ = 0;
  }

  OutputChannel out_;
  int room_ = 0;  // 0 or below: each item goes to the channel
  int columns_ = 0;
  std::size_t size_ = 0;
  char bytes_[kBytes];
};

// The mark codes' bytes, made once for the table: the start codes before a
// highlighted cell, the end codes after every cell. On the screen there are
// none, and the colour changes instead.
struct MarkCodes {
  explicit MarkCodes(const ReportRun& run) {
    if (!run.report.printerOutput) return;
    const PrinterSetup& s = run.printer;
    start = PrinterCodeBytes(s.markStartCode) + PrinterCodeBytes(s.markStartCode2);
    end = PrinterCodeBytes(s.markEndCode) + PrinterCodeBytes(s.markEndCode2);
  }
  std::string start, end;
};

// One highlight for a cell: the mark codes on paper, the colour on the screen.
void MarkOn(ReportScreen& screen, RowWriter& row, const MarkCodes& codes, ReportColour colour) {
  if (!codes.start.empty()) row.code(codes.start);
  screen.colour(colour);
}

// A cell's value: the group's average in units.
double CellValue(const GroupSum& g, double unitsPerCount) {
  return AverageValue(static_cast<double>(g.sum), g.count, unitsPerCount);
}

// The texts of the cell values. Groups repeat (with one reading a cell there
// are at most maxCount + 1 of them), so a group's text is laid out once and
// kept with its sum and count, in a slot picked by the sum: groups of one
// count with sums less than kSlots apart never share a slot. A group whose
// slot holds another one takes the slot over.
class CellTexts {
 public:
  CellTexts(std::string picture, double unitsPerCount)
      : picture_(std::move(picture)), unitsPerCount_(unitsPerCount), slots_(kSlots) {}
  std::string_view of(const GroupSum& g) {
    const std::size_t i =
        (static_cast<std::uint64_t>(g.sum) + static_cast<std::uint64_t>(g.count) * 0x9E3779B9u) & (kSlots - 1);
    Slot& s = slots_[i];
    if (s.length != 0 && s.sum == g.sum && s.count == g.count) return {s.text, s.length};
    std::string text = PictureForm(picture_, CellValue(g, unitsPerCount_));
    // Longer texts (a value too large for its picture) are not kept; the
    // one made last is held with the padding a cell's text has.
    if (text.empty() || text.size() > sizeof s.text) {
      longText_ = text + std::string(RowWriter::kPadded, '\0');
      return {longText_.data(), text.size()};
    }
    s.sum = g.sum;
    s.count = g.count;
    s.length = static_cast<std::uint8_t>(text.size());
    text.copy(s.text, text.size());
    return {s.text, s.length};
  }

 private:
  static constexpr std::size_t kSlots = 4096;
  struct Slot {
    std::int64_t sum = 0;
    int count = 0;
    std::uint8_t length = 0;  // 0: no text kept
    char text[19];  // at least RowWriter::kPadded
  };
  static_assert(sizeof(Slot::text) >= RowWriter::kPadded);
  std::string picture_;
  double unitsPerCount_;
  std::vector<Slot> slots_;
  std::string longText_;
};

void WriteCell(const ReportRun& run, const GroupSum& g, bool windowMarks, CellTexts& texts, const MarkCodes& codes,
               RowWriter& row) {
  const DataSet& d = run.data;
  const AnalysisResults& results = run.analysis;
  bool marked = false;
  if (windowMarks) {
    const double v = g.count == 0 ? d.unitsPerCount * d.overRangeCount : CellValue(g, d.unitsPerCount);
    if (v == results.maxAverage) {
      MarkOn(run.screen, row, codes, ReportColour::Highlight);
      marked = true;
    } else if (v == results.minAverage) {
      MarkOn(run.screen, row, codes, ReportColour::Accent);
      marked = true;
    }
  }
  if (d.customChartScale) {
    // Counts with the offset as held; a cell without a usable reading stands at overRangeCount.
    const double a = g.count == 0 ? d.overRangeCount : static_cast<double>(g.sum) / g.count;
    if (results.markLowCounts <= a && a <= results.markHighCounts) {
      MarkOn(run.screen, row, codes, ReportColour::Highlight);
      marked = true;
    }
  }
  // A cell without a usable reading, with the padding of a cell's text.
  static constexpr char kNoReading[RowWriter::kPadded] = " ******";
  row.paddedText(g.count == 0 ? std::string_view(kNoReading, 7) : texts.of(g));
  if (!codes.end.empty()) row.code(codes.end);
  // The colour only changes back after a highlight.
  if (marked) run.screen.colour(ReportColour::Normal);
}

}  // namespace

void TableHeading(const ReportRun& run) {
  ReportState& r = run.report;
  const DataSet& d = run.data;
  run.screen.clear();
  if (r.printerOutput) ReservePageLines(run, 4, 0);
  PrintTitle(run, r.reportTitle);
  LabelLine(run, run.message(8), run.message(152) + " " + run.range.periodText, Filler::Spaced);
  const std::string quantity =
      UnitTakesName(d.currentTypeUnit) ? d.currentTypeUnit + " " + d.currentTypeName : d.currentTypeName;
  LabelLine(run, d.shortDurationHeading, run.message(169) + " " + quantity, Filler::Spaced);
}

void PrintTable(const ReportRun& run) {
  ReportState& r = run.report;
  const DataSet& d = run.data;
  const RangeSelection& range = run.range;
  const int last = SpanLastIndex(range.windowEnd, d.lastReadingIndex);
  const int size = GroupSize(range.period);
  const double period = NearestWhole(range.period) < 1 ? 1.0 : range.period;

  ReserveSpanPage(run, 4, r.readingsPerRow);
  TableHeading(run);

  ReadingGroups groups(d.readings, static_cast<int>(NearestWhole(range.windowStart)), last, size,
                       d.overRangeCount, d.offsetCounts, false);
  const bool windowMarks = d.windowMarksValid && run.analysis.windowLength == range.period;
  CellTexts texts("#" + d.readingFormat, d.unitsPerCount);
  const MarkCodes codes(run);
  // The blanks before every row, made once: the item blanks(outputMargin) writes.
  const std::string margin(static_cast<std::size_t>(std::max(r.outputMargin, 0)), ' ');
  const bool rowLineEnd = r.printerOutput && std::floor(run.printer.printerLineWidth) ==
                                                 run.printer.printerLineWidth;
  OutputChannel out(r.channel);
  RowWriter row(out);
  std::vector<GroupSum> cells(static_cast<std::size_t>(std::max(r.readingsPerRow, 1)));
  // One row; true when it was the last.
  auto writeRow = [&] {
    row.start();
    if (!margin.empty()) row.text(margin);
    const float ticks = static_cast<float>((groups.index() + period) * d.intervalTicks);
    row.text(FormatDuration(d, ticks).shortDurationText);
    row.text(" ");
    const int made = groups.next(cells.data(), r.readingsPerRow);
    for (int cell = 0; cell < made; ++cell)
      WriteCell(run, cells[static_cast<std::size_t>(cell)], windowMarks, texts, codes, row);
    if (groups.done()) {
      row.text(" ");
      row.end();
      out.newLine();
      return true;
    }
    // A full row on paper ends with a blank and a line end unless the printer's
    // line width has a fraction; on the screen it fills the line, which ends by itself.
    if (rowLineEnd) row.text(" ");
    row.end();
    if (rowLineEnd) {
      out.newLine();
    } else if (!r.printerOutput) {
      out.endLineUnlessEnded();
    }
    return false;
  };
  for (;;) {
    {
      const OutputChannel::RowWidth rowWidth(out);
      try {
        if (writeRow()) return;
      } catch (...) {
        // What the row had written before the fault reaches the channel, as it would item by item.
        row.end();
        throw;
      }
    }
    ReservePageLines(run, 1, 0);
    if (r.outputAborted) return;
    if (r.pageEjected || r.screenPaused) TableHeading(run);
  }
}

}  // namespace qm

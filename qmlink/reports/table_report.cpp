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
#include "reports/analysis_reports.h"
#include "reports/quantity_text.h"
#include "reports/report_engine.h"
#include "ui/console.h"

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
  explicit MarkCodes(const Program& p) {
    if (!p.report.printerOutput) return;
    const PrinterSetup& s = p.printerSetup;
    start = PrinterCodeBytes(s.markStartCode) + PrinterCodeBytes(s.markStartCode2);
    end = PrinterCodeBytes(s.markEndCode) + PrinterCodeBytes(s.markEndCode2);
  }
  std::string start, end;
};

// One highlight for a cell: the mark codes on paper, the colour on the screen.
void MarkOn(Program& p, RowWriter& row, const MarkCodes& codes, int colour) {
  if (!codes.start.empty()) row.code(codes.start);
  SetColour(p, colour);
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

void WriteCell(Program& p, const GroupSum& g, bool windowMarks, CellTexts& texts, const MarkCodes& codes,
               RowWriter& row) {
  const DataSet& d = p.data;
  const AnalysisResults& results = p.analysis;
  bool marked = false;
  if (windowMarks) {
    const double v = g.count == 0 ? d.unitsPerCount * d.overRangeCount : CellValue(g, d.unitsPerCount);
    if (v == results.maxAverage) {
      MarkOn(p, row, codes, kBlinkHighlight);
      marked = true;
    } else if (v == results.minAverage) {
      MarkOn(p, row, codes, kBlinkAccent);
      marked = true;
    }
  }
  if (d.customChartScale) {
    // Counts with the offset as held; a cell without a usable reading stands at overRangeCount.
    const double a = g.count == 0 ? d.overRangeCount : static_cast<double>(g.sum) / g.count;
    if (results.markLowCounts <= a && a <= results.markHighCounts) {
      MarkOn(p, row, codes, kBlinkHighlight);
      marked = true;
    }
  }
  // A cell without a usable reading, with the padding of a cell's text.
  static constexpr char kNoReading[RowWriter::kPadded] = " ******";
  row.paddedText(g.count == 0 ? std::string_view(kNoReading, 7) : texts.of(g));
  if (!codes.end.empty()) row.code(codes.end);
  // The colour only changes back after a highlight.
  if (marked) SetColour(p, kNormal);
}

}  // namespace

void TableHeading(Program& p) {
  ReportState& r = p.report;
  const DataSet& d = p.data;
  ClearScreen(p);
  if (r.printerOutput) ReservePageLines(p, 4, 0);
  PrintTitle(p, r.reportTitle, true);
  LabelLine(p, p.message(8), p.message(152) + " " + p.range.periodText, Filler::Spaced);
  const std::string quantity =
      UnitTakesName(d.currentTypeUnit) ? d.currentTypeUnit + " " + d.currentTypeName : d.currentTypeName;
  LabelLine(p, d.shortDurationHeading, p.message(169) + " " + quantity, Filler::Spaced);
}

void PrintTable(Program& p) {
  ReportState& r = p.report;
  const DataSet& d = p.data;
  const RangeSelection& range = p.range;
  const int last = SpanLastIndex(range.windowEnd, d.lastReadingIndex);
  const int size = GroupSize(range.period);
  const double period = NearestWhole(range.period) < 1 ? 1.0 : range.period;

  ReserveSpanPage(p, 4, r.readingsPerRow);
  TableHeading(p);

  ReadingGroups groups(d.readings, static_cast<int>(NearestWhole(range.windowStart)), last, size,
                       d.overRangeCount, d.offsetCounts, false);
  const bool windowMarks = d.windowMarksValid && p.analysis.windowLength == range.period;
  CellTexts texts("#" + d.readingFormat, d.unitsPerCount);
  const MarkCodes codes(p);
  // The blanks before every row, made once: the item blanks(outputMargin) writes.
  const std::string margin(static_cast<std::size_t>(std::max(r.outputMargin, 0)), ' ');
  const bool rowLineEnd = r.printerOutput && std::floor(p.printerSetup.printerLineWidth) ==
                                                 p.printerSetup.printerLineWidth;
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
      WriteCell(p, cells[static_cast<std::size_t>(cell)], windowMarks, texts, codes, row);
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
    ReservePageLines(p, 1, 0);
    if (r.outputAborted) return;
    if (r.pageEjected || r.screenPaused) TableHeading(p);
  }
}

}  // namespace qm

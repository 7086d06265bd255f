// The table of averaged readings: rows of a time and readingsPerRow cells,
// each cell the average of one group of readings; the moving window's
// extremes and the values inside the chosen chart scale are highlighted.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config/setup_files.h"
#include "config/textforms.h"
#include "data/analyses.h"
#include "data/group_averages.h"
#include "link/reading_pictures.h"
#include "reports/analysis_reports.h"
#include "reports/quantity_text.h"
#include "reports/report_engine.h"
#include "ui/console.h"

namespace qm {
namespace {

// Rows end by their own line ends: no automatic one inside a row on paper.
constexpr int kRowLineWidth = 400;

// One highlight for a cell: the mark codes on paper, the colour on the screen.
void MarkOn(Program& p, int colour) {
  SendPrinterCode(p, p.printerSetup.markStartCode);
  SendPrinterCode(p, p.printerSetup.markStartCode2);
  SetColour(p, colour);
}

// The end codes go after every cell, highlighted or not, so their bytes are
// made once for the table; the colour only changes back after a highlight.
struct MarkEnd {
  explicit MarkEnd(Program& p)
      : bytes(p.report.printerOutput
                  ? PrinterCodeBytes(p.printerSetup.markEndCode) + PrinterCodeBytes(p.printerSetup.markEndCode2)
                  : std::string()) {}
  void after(Program& p, bool marked) const {
    if (!bytes.empty()) p.report.channel.code(bytes);
    if (marked) SetColour(p, kNormal);
  }
  std::string bytes;
};

// A cell's value: the group's average in units.
double CellValue(const GroupSum& g, double unitsPerCount) {
  return AverageValue(static_cast<double>(g.sum), g.count, unitsPerCount);
}

// The texts of the cell values. Groups repeat (with one reading a cell there
// are at most maxCount + 1 of them), so each group's text is laid out once,
// kept with its sum and count. The small table of slots holds entry numbers
// and is probed from a group's hash to its entry or the first free slot; it
// starts anew when half full, so probes stay short.
class CellTexts {
 public:
  CellTexts(std::string picture, double unitsPerCount)
      : picture_(std::move(picture)), unitsPerCount_(unitsPerCount), slots_(kSlots, kFree) {}
  const std::string& of(const GroupSum& g) {
    const std::uint64_t key =
        static_cast<std::uint64_t>(g.sum) * 0x100000001B3u + static_cast<std::uint32_t>(g.count);
    std::size_t i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits));
    for (; slots_[i] != kFree; i = (i + 1) % kSlots) {
      const Entry& e = entries_[slots_[i]];
      if (e.sum == g.sum && e.count == g.count) return e.text;
    }
    if (entries_.size() == kSlots / 2) {
      std::fill(slots_.begin(), slots_.end(), kFree);
      entries_.clear();
      return of(g);
    }
    slots_[i] = static_cast<std::uint16_t>(entries_.size());
    entries_.push_back({g.sum, g.count, PictureForm(picture_, CellValue(g, unitsPerCount_))});
    return entries_.back().text;
  }

 private:
  static constexpr int kSlotBits = 12;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  static constexpr std::uint16_t kFree = UINT16_MAX;
  struct Entry {
    std::int64_t sum;
    int count;
    std::string text;
  };
  std::string picture_;
  double unitsPerCount_;
  std::vector<std::uint16_t> slots_;  // entry numbers
  std::vector<Entry> entries_;
};

void WriteCell(Program& p, const GroupSum& g, bool windowMarks, CellTexts& texts, const MarkEnd& markEnd) {
  const DataSet& d = p.data;
  const AnalysisResults& results = p.analysis;
  bool marked = false;
  if (windowMarks) {
    const double v = g.count == 0 ? d.unitsPerCount * d.overRangeCount : CellValue(g, d.unitsPerCount);
    if (v == results.maxAverage) {
      MarkOn(p, kBlinkHighlight);
      marked = true;
    } else if (v == results.minAverage) {
      MarkOn(p, kBlinkAccent);
      marked = true;
    }
  }
  if (d.customChartScale) {
    // Counts with the offset as held; a cell without a usable reading stands at overRangeCount.
    const double a = g.count == 0 ? d.overRangeCount : static_cast<double>(g.sum) / g.count;
    if (results.markLowCounts <= a && a <= results.markHighCounts) {
      MarkOn(p, kBlinkHighlight);
      marked = true;
    }
  }
  p.report.channel.text(g.count == 0 ? std::string_view(" ******") : std::string_view(texts.of(g)));
  markEnd.after(p, marked);
}

}  // namespace

void TableHeading(Program& p) {
  ReportState& r = p.report;
  const DataSet& d = p.data;
  ClearScreen(p);
  if (r.printerOutput) {
    ReservePageLines(p, 4, 0);
    r.channel.setLineWidth(r.deviceLineWidth);
  }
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

  if (r.printerOutput) {
    // The heading and the whole table on one page if they can be.
    const double lastIndex = std::min(range.windowEnd - 1, static_cast<double>(d.lastReadingIndex));
    const double rows = std::ceil((lastIndex - range.windowStart) / period / r.readingsPerRow);
    ReservePageLines(p, 0, 4 + static_cast<int>(std::clamp(rows, 0.0, 65535.0)));
  }
  TableHeading(p);

  ReadingGroups groups(d.readings, static_cast<int>(NearestWhole(range.windowStart)), last, size,
                       d.overRangeCount, d.offsetCounts, false);
  const bool windowMarks = d.windowMarksValid && p.analysis.windowLength == range.period;
  CellTexts texts("#" + d.readingFormat, d.unitsPerCount);
  const MarkEnd markEnd(p);
  // The blanks before every row, made once: the item blanks(outputMargin) writes.
  const std::string margin(static_cast<std::size_t>(std::max(r.outputMargin, 0)), ' ');
  const bool rowLineEnd = r.printerOutput && std::floor(p.printerSetup.printerLineWidth) ==
                                                 p.printerSetup.printerLineWidth;
  for (;;) {
    r.channel.setLineWidth(kRowLineWidth);
    const float ticks = static_cast<float>((groups.index() + period) * d.intervalTicks);
    if (!margin.empty()) r.channel.text(margin);
    r.channel.text(FormatDuration(d, ticks).shortDurationText);
    r.channel.text(" ");
    for (int cell = 0; cell < r.readingsPerRow; ++cell) {
      WriteCell(p, groups.next(), windowMarks, texts, markEnd);
      if (groups.done()) {
        r.channel.text(" ");
        r.channel.lineEnd();
        r.channel.setLineWidth(r.deviceLineWidth);
        return;
      }
    }
    // A full row on paper ends with a blank and a line end unless the printer's
    // line width has a fraction; on the screen it fills the line, which ends by itself.
    if (rowLineEnd) {
      r.channel.text(" ");
      r.channel.lineEnd();
    } else if (!r.printerOutput) {
      r.channel.finishLine();
    }
    ReservePageLines(p, 1, 0);
    if (r.outputAborted) {
      r.channel.setLineWidth(r.deviceLineWidth);
      return;
    }
    if (r.pageEjected || r.screenPaused) TableHeading(p);
  }
}

}  // namespace qm

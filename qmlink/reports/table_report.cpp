// The table of averaged readings: rows of a time and readingsPerRow cells,
// each cell the average of one group of readings; the moving window's
// extremes and the values inside the chosen chart scale are highlighted.
#include <algorithm>
#include <bit>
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

// The texts of the cell values. Values repeat (with one reading a cell there
// are at most maxCount + 1 of them), so each is laid out once and kept in a
// slot chosen by its bits; a value that lands on a taken slot replaces it.
class CellTexts {
 public:
  explicit CellTexts(std::string picture) : picture_(std::move(picture)), slots_(kSlots) {}
  const std::string& of(double v) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
    Slot& slot = slots_[static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits))];
    if (!slot.used || slot.value != v) {
      slot.used = true;
      slot.value = v;
      slot.text = PictureForm(picture_, v);
    }
    return slot.text;
  }

 private:
  static constexpr int kSlotBits = 12;
  static constexpr std::size_t kSlots = std::size_t{1} << kSlotBits;
  struct Slot {
    bool used = false;
    double value = 0;
    std::string text;
  };
  std::string picture_;
  std::vector<Slot> slots_;
};

void WriteCell(Program& p, const GroupSum& g, bool windowMarks, CellTexts& texts, const MarkEnd& markEnd) {
  const DataSet& d = p.data;
  const AnalysisResults& results = p.analysis;
  // Counts with the offset as held; a cell without a usable reading stands at overRangeCount.
  const double a = g.count == 0 ? d.overRangeCount : static_cast<double>(g.sum) / g.count;
  const double v = g.count == 0 ? d.unitsPerCount * a
                                : AverageValue(static_cast<double>(g.sum), g.count, d.unitsPerCount);
  bool marked = false;
  if (windowMarks && v == results.maxAverage) {
    MarkOn(p, kBlinkHighlight);
    marked = true;
  } else if (windowMarks && v == results.minAverage) {
    MarkOn(p, kBlinkAccent);
    marked = true;
  }
  if (d.customChartScale && results.markLowCounts <= a && a <= results.markHighCounts) {
    MarkOn(p, kBlinkHighlight);
    marked = true;
  }
  p.report.channel.text(g.count == 0 ? std::string_view(" ******") : std::string_view(texts.of(v)));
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
  CellTexts texts("#" + d.readingFormat);
  const MarkEnd markEnd(p);
  const bool rowLineEnd = r.printerOutput && std::floor(p.printerSetup.printerLineWidth) ==
                                                 p.printerSetup.printerLineWidth;
  for (;;) {
    r.channel.setLineWidth(kRowLineWidth);
    const float ticks = static_cast<float>((groups.index() + period) * d.intervalTicks);
    r.channel.blanks(r.outputMargin);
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

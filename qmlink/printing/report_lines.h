#pragma once
// The standard line forms every report is written with, and its title.
#include <string>
#include <string_view>

#include "printing/output_channel.h"
#include "printing/report_run.h"

namespace qm {

// A report's or analysis screen's title: "[ text ]".
std::string Bracketed(std::string_view text);

// A text item of a report line: a title, a heading, a label, a value. Its
// texts come from files (identification texts, names, units, messages). On
// the printer a byte below 32 or 127 prints as a blank, so that an ESC, FF or
// SI in a text cannot act on the printer and the line keeps its length; the
// printer's own codes go by SendPrinterCode and the channel's controls. The
// screen keeps every byte and shows its code page 437 glyph.
void ReportText(OutputChannel out, std::string_view text);

// A title centred on outputCentre in the title colour, then a line holding
// one blank; while printing, the screen shows message 232 meanwhile.
void PrintTitle(const ReportRun& run, std::string_view text);
// The margin, message 8, message 10 and the heading of the report's time column.
void HeadingLine(const ReportRun& run, std::string_view durationHeading);

// The filler of a label line: underscores, or blanks.
enum class Filler { Leader, Spaced };
// The margin, the label, the filler and the value: exactly outputWidth
// characters after the margin, ended by the channel's own line end.
void LabelLine(const ReportRun& run, std::string_view label, std::string_view value, Filler filler);
// A line holding a single blank.
void BlankLine(const ReportRun& run);
// The margin and a text on a line of its own.
void TextLine(const ReportRun& run, std::string_view text);

}  // namespace qm

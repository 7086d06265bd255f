#pragma once
// The report engine: the two ends of the output channel, page control,
// report titles and the standard line forms every report is written with.
// The reports themselves are declared by the headers included at the end.
#include <string>
#include <string_view>

#include "program.h"
#include "reports/output_channel.h"
#include "reports/report_geometry.h"

namespace qm {

// Opens the output channel on the screen, with the screen's width.
void OpenScreenOutput(Program& p);
// Opens printerPort and the output channel on it, with deviceLineWidth.
void OpenPrinterOutput(Program& p);
// Sends the bytes of a printer code string, with no line end, when the
// output goes to the printer; on the screen it does nothing.
void SendPrinterCode(Program& p, std::string_view code);

// Called before a block of report lines. On the printer a block that does
// not fit on a page that is more than half used starts a new page with a
// form feed (pageEjected); on the screen the row above the last one pauses
// the output until a key, and the stop key (message 171) sets outputAborted
// (screenPaused). Each call describes itself in both flags.
void ReservePageLines(Program& p, int blockLines, int followingLines);
// Before the table or the chart over p.range, on the printer: its heading
// and a line for every groupsPerLine groups of the span kept on one page if
// they can be (ReservePageLines with them as the following lines).
void ReserveSpanPage(Program& p, int headingLines, int groupsPerLine);
// A form feed; the new page starts with no line used.
void PageEject(Program& p);

// A report's or analysis screen's title: "[ text ]".
std::string Bracketed(std::string_view text);
// Message 232 centred on the screen's middle row: printing is in progress.
void ShowPrintingNotice(Program& p);
// A title centred on outputCentre in the title colours, then a line holding
// one blank; while printing, the screen shows message 232 meanwhile. With
// toOutput false the title goes to the screen only, centred on its centre
// column, without the blank line.
void PrintTitle(Program& p, std::string_view text, bool toOutput);
// The margin, message 8, message 10 and the heading of the report's time column.
void HeadingLine(Program& p, std::string_view durationHeading);

// A text item of a report line: a title, a heading, a label, a value. Its
// texts come from files (identification texts, names, units, messages). On
// the printer a byte below 32 or 127 prints as a blank, so that an ESC, FF or
// SI in a text cannot act on the printer and the line keeps its length; the
// printer's own codes go by SendPrinterCode and the channel's controls. The
// screen keeps every byte and shows its code page 437 glyph.
void ReportText(OutputChannel out, std::string_view text);

// The filler of a label line: underscores, or blanks.
enum class Filler { Leader, Spaced };
// The margin, the label, the filler and the value: exactly outputWidth
// characters after the margin, ended by the channel's own line end.
void LabelLine(Program& p, std::string_view label, std::string_view value, Filler filler);
// A line holding a single blank.
void BlankLine(Program& p);
// The margin and a text on a line of its own.
void TextLine(Program& p, std::string_view text);

}  // namespace qm

#include "reports/configuration_report.h"
#include "reports/summary_lines.h"

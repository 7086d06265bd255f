#pragma once
// The report engine of qmlink: the two ends of the output channel as the
// program opens them, and the program's way into the printing layer's page
// control, titles and line forms, each writing with the console as the
// report's screen (reports/console_report_screen.h). The reports themselves
// are declared by the headers included at the end.
#include <string_view>

#include "printing/output_channel.h"
#include "printing/page_control.h"
#include "printing/printer_run.h"
#include "printing/report_lines.h"
#include "program.h"
#include "reports/report_geometry.h"

namespace qm {

// Opens the output channel on the screen, with the screen's width.
void OpenScreenOutput(Program& p);
// Opens printerPort and the output channel on it, with deviceLineWidth; the
// port's run is named by the data set and the clock's date and time.
void OpenPrinterOutput(Program& p);
// SendPrinterCode of the program's report state.
void SendPrinterCode(Program& p, std::string_view code);

// ReservePageLines, ReserveSpanPage and PageEject of the program's report
// state, printer setup and range, with the console's full-screen pause.
void ReservePageLines(Program& p, int blockLines, int followingLines);
void ReserveSpanPage(Program& p, int headingLines, int groupsPerLine);
void PageEject(Program& p);

// Message 232 centred on the screen's middle row: printing is in progress.
void ShowPrintingNotice(Program& p);
// A report title (printing/report_lines.h). With toOutput false the title
// goes to the screen only, centred on its centre column, in the title
// colours and without the blank line.
void PrintTitle(Program& p, std::string_view text, bool toOutput);
// The line forms of printing/report_lines.h on the program's report output.
void HeadingLine(Program& p, std::string_view durationHeading);
void LabelLine(Program& p, std::string_view label, std::string_view value, Filler filler);
void BlankLine(Program& p);
void TextLine(Program& p, std::string_view text);

}  // namespace qm

#include "reports/configuration_report.h"
#include "reports/summary_lines.h"

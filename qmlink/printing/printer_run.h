#pragma once
// A printer run's own bytes around its reports: the printer's code strings,
// the start and end codes of the run, the lines between two outputs and a
// new page. The channel must already be open on the printer.
#include <string_view>

#include "records/report_state.h"
#include "records/setup_records.h"

namespace qm {

// Sends the bytes of a printer code string, with no line end, when the
// output goes to the printer; on the screen it does nothing.
void SendPrinterCode(ReportState& r, std::string_view code);
// The start of a run: the printer's start code, the 12-per-inch pitch and
// condensed print (each when set), then a blank.
void BeginPrinterRun(ReportState& r, const PrinterSetup& s);
// The end of a run whose channel is still open on the printer (an error has
// closed it, and abandoned the run, otherwise): the end codes and condensed
// print off, and everything held handed to the port.
void EndPrinterRun(ReportState& r, const PrinterSetup& s);
// On the printer, two lines of paper between two outputs, unless a new page
// has just begun; on pages of pageLines lines. Nothing on the screen.
void SeparateOutputs(ReportState& r, int pageLines);
// A new page at once: the form feed handed to the port.
void NewPrinterPage(ReportState& r);

}  // namespace qm

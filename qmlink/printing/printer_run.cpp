/*
 * Frames a printer run and spaces its outputs through the report state's channel. Code strings go
 * by the channel's code call, which counts no column, so only the blank after the start codes
 * moves it. EndPrinterRun and NewPrinterPage flush last, as the channel otherwise holds bytes back
 * until they fill a chunk.
 */
#include "printing/printer_run.h"

#include "config/setup_files.h"
#include "printing/output_channel.h"
#include "printing/page_control.h"

namespace qm {

void SendPrinterCode(ReportState& r, std::string_view code) {
  if (!r.printerOutput || code.empty()) return;
  OutputChannel(r.channel).code(PrinterCodeBytes(code));
}

void BeginPrinterRun(ReportState& r, const PrinterSetup& s) {
  SendPrinterCode(r, s.printerStartCode);
  SendPrinterCode(r, s.pitch12Code);
  SendPrinterCode(r, s.condensedOnCode);
  OutputChannel(r.channel).text(" ");
}

void EndPrinterRun(ReportState& r, const PrinterSetup& s) {
  if (!r.printerOutput || r.channel.end != ChannelEnd::Printer) return;
  SendPrinterCode(r, s.printerEndCode);
  SendPrinterCode(r, s.printerEndCode2);
  SendPrinterCode(r, s.condensedOffCode);
  OutputChannel(r.channel).flush();
}

void SeparateOutputs(ReportState& r, int pageLines) {
  if (!r.printerOutput) return;
  ReservePrinterLines(r, pageLines, 2, 0);
  // On a page just begun no line is fed: the next output starts at its top.
  if (r.pageEjected) {
    // The form feed left pageLinesUsed at the 2 lines reserved above; none is fed here, so the
    // count returns to 0.
    r.pageLinesUsed -= 2;
  } else {
    OutputChannel out(r.channel);
    out.control('\n');
    out.newLine();
  }
}

void NewPrinterPage(ReportState& r) {
  PageEject(r);
  OutputChannel(r.channel).flush();
}

}  // namespace qm

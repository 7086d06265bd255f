// A program on the printing layer alone, so that its test can see what the
// report engine brings in without the screen: nothing of the terminal,
// nothing of cairo.
#include "printing/output_channel.h"
#include "records/report_state.h"

int main() {
  qm::ReportState report;
  qm::OutputChannel channel(report.channel);
  return channel.isOpen() ? 1 : 0;
}

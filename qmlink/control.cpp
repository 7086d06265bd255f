#include "control.h"

#include <string>

#include "platform/printer.h"

namespace qm {

void CloseAllChannels(Program& p) {
  p.os.serial.release();  // also ends the claim kept while the port was closed
  // What the printer end still holds is sent before the port closes; a
  // printer that fails now has nothing more to be told.
  try {
    CloseOutputChannel(p.report.channel);
  } catch (const RunTimeError&) {
  }
  if (p.os.printer.isOpen()) p.os.printer.close();
}

void CloseOutputChannel(ChannelState& c) {
  std::string held;
  held.swap(c.pending);
  PrinterPort* printer = c.end == ChannelEnd::Printer ? c.printer : nullptr;
  c.end = ChannelEnd::None;
  c.screen = nullptr;
  c.printer = nullptr;
  c.column = 0;
  // Bytes held for a printer whose port has gone (an error closed it) are dropped.
  if (printer != nullptr && printer->isOpen() && !held.empty()) printer->write(held);
}

}  // namespace qm

#include "control.h"

namespace qm {

void CloseAllChannels(Program& p) {
  p.os.serial.release();  // also ends the claim kept while the port was closed
  // What the printer end still holds is sent before the port closes; a
  // printer that fails now has nothing more to be told.
  try {
    p.report.channel.close();
  } catch (const RunTimeError&) {
  }
  if (p.os.printer.isOpen()) p.os.printer.close();
}

}  // namespace qm

/*
 * Closes the serial port and the printer, each only if open.
 */
#include "shell/channels.h"

namespace qm {

void CloseAllChannels(Program& p) {
  if (p.os.serial.isOpen()) p.os.serial.close();
  if (p.os.printer.isOpen()) p.os.printer.close();
}

}  // namespace qm

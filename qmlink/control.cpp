#include "control.h"

namespace qm {

void CloseAllChannels(Program& p) {
  p.os.serial.release();  // also ends the claim kept while the port was closed
  if (p.os.printer.isOpen()) p.os.printer.close();
}

}  // namespace qm

#pragma once
// The setup screens that say where the instrument, the printer and the data
// files are: the serial port, the printer port, the baud rate and the data
// drive with its directory. Each screen repeats its question until an
// acceptable answer comes, changes the setup in memory at once and marks the
// setup as changed when it changed something; whether the port, drive or
// directory exists shows only when it is used.
#include "program.h"

namespace qm {

// Serial port "COM1:" to "COM<lastComPort>:"; a new port rebuilds the open text.
void SerialPortScreen(Program& p);
// Printer port "LPT1:" to "LPT<lastPrinterPort>:".
void PrinterPortScreen(Program& p);
// One of 300, 600, 1200, 2400, 4800 and 9600 by its number value, kept as typed.
void BaudRateScreen(Program& p);
// A drive letter from A to lastDriveLetter and a directory on it, or "*" for
// the DATA directory of the working directory.
void DataDriveScreen(Program& p);

}  // namespace qm

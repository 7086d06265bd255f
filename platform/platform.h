#pragma once
// The doors of the program to the host, gathered so one reference can be passed.
#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/printer.h"
#include "platform/serial.h"
#include "platform/shell.h"
#include "platform/speaker.h"

namespace qm {

struct Platform {
  Display& display;
  Keyboard& keyboard;
  Clock& clock;
  FileSystem& files;
  Speaker& speaker;
  CommandInterpreter& shell;
  PrinterPort& printer;
  SerialPort& serial;
};

}  // namespace qm

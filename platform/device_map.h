#pragma once
// The device map QMLINK.CFG: which host device stands for each COM and LPT
// port, which directory for each drive letter, how Beep sounds, and the
// paper a printer target that renders pages prints on, with its margin.
// One NAME=VALUE setting a line; "#" and ";" start comment lines.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_names.h"

namespace qm {

struct DeviceMap {
  std::array<std::string, 10> com;  // by port number 1-9 (entry 0 unused); empty = default
  std::array<std::string, 10> lpt;  // by port number 1-9 (entry 0 unused); empty = default
  DriveMap drives;                  // by letter A-Z; empty = no disk
  enum class Sound { Bell, Console, Off } sound = Sound::Bell;
  enum class Paper { A4, Letter } paper = Paper::A4;
  int marginMm = 10;  // the blank edge of the sheet around the printer's page, 0-30 mm

  // The serial device of COMn (default /dev/ttyS<n-1>); empty for n outside 1-9.
  std::string comDevice(int n) const;
  // The printer target text of LPTn (default /dev/lp<n-1>); empty for n outside 1-9.
  std::string printerTarget(int n) const;
};

// A line that stops the start-up; `line` counts from 1 (0: the file as a whole).
struct DeviceMapError {
  int line = 0;
  std::string message;
};

// Throws DeviceMapError for a line without "=", an unknown setting or a bad SOUND, PAPER or MARGIN value.
DeviceMap ParseDeviceMap(std::string_view text);

// The fixed English line shown at start-up, naming the file and the line.
std::string DeviceMapFailureText(const DeviceMapError& error);

// Where the printer byte stream goes. Pdf renders it as pages, one PDF file
// of each run in the directory `path`.
struct PrinterTarget {
  enum class Kind { Device, File, Command, Pdf } kind = Kind::Device;
  std::string path;               // Device, File, and the directory of Pdf
  std::vector<std::string> argv;  // Command: program and arguments, split at blanks
};
PrinterTarget ParsePrinterTarget(std::string_view target);

}  // namespace qm

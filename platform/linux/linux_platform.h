#pragma once
// The whole host door of qmlink on Linux: the terminal, clock, files,
// speaker, shell and printer, wired together for one run.
//
// Start-up: read the device map (ReadDeviceMapFile); when it throws, build
// the platform with the defaults all the same, so the console can show
// DeviceMapFailureText and wait for a key before the program ends.
#include <unistd.h>

#include "platform/device_map.h"
#include "platform/linux/linux_clock.h"
#include "platform/linux/linux_files.h"
#include "platform/linux/linux_printer.h"
#include "platform/linux/linux_serial.h"
#include "platform/linux/linux_shell.h"
#include "platform/linux/linux_speaker.h"
#include "platform/linux/naming_files.h"
#include "platform/linux/terminal_console.h"
#include "platform/platform.h"

namespace qm::host {

class LinuxPlatform {
 public:
  // Installs the signal handling and takes the terminal (std::runtime_error
  // when there is none). Leaving the object gives the terminal back.
  explicit LinuxPlatform(const DeviceMap& devices);

  Platform& platform() { return platform_; }
  TerminalConsole& console() { return console_; }
  const DeviceMap& devices() const { return devices_; }
  // The program's screen: kept up to date before every key wait and pause.
  void attachScreen(const ScreenBuffer& screen) { console_.attach(screen); }

 private:
  // The screen follows a resize that wakes a wait of the serial port.
  class ConsoleFollowsSerialWaits final : public SerialWaitObserver {
   public:
    explicit ConsoleFollowsSerialWaits(TerminalConsole& console) : console_(console) {}
    void signalWokeWait() override { console_.presentAttached(); }

   private:
    TerminalConsole& console_;
  };

  DeviceMap devices_;
  TerminalConsole console_;
  ConsoleFollowsSerialWaits serialWaits_{console_};
  LinuxClock clock_{[this] { console_.presentAttached(); }};
  LinuxFiles files_{devices_.drives};
  NamingFiles namedFiles_{files_, devices_.drives};
  LinuxSpeaker speaker_{devices_.sound, [this] { console_.bell(); }, STDOUT_FILENO};
  LinuxShell shell_{console_};
  LinuxPrinter printer_{devices_};
  LinuxSerialPort serial_{devices_, DefaultLockDirectory(), &serialWaits_};
  Platform platform_{console_, console_, clock_, namedFiles_, speaker_, shell_, printer_, serial_};
};

// QMLINK.CFG from the working directory (name in any case); all defaults when
// there is none. Throws DeviceMapError for a bad line or a file that cannot be read.
DeviceMap ReadDeviceMapFile();

}  // namespace qm::host

// qmlink: the start-up of a run on this computer, at the top of the shell.
// The device map comes first (a bad line there is reported like any start-up
// failure), then the terminal and the other host doors, then the program.
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "control.h"
#include "platform/linux/linux_platform.h"
#include "platform/termination.h"
#include "shell/program_run.h"
#include "shell/startup.h"

int main() {
  qm::DeviceMap devices;
  std::optional<qm::DeviceMapError> badDeviceMap;
  try {
    devices = qm::host::ReadDeviceMapFile();
  } catch (const qm::DeviceMapError& e) {
    badDeviceMap = e;
  }

  try {
    qm::host::LinuxPlatform host(devices);
    qm::Program program(host.platform());
    host.attachScreen(program.screen);
    try {
      if (badDeviceMap) qm::StartUpFailureLines(program, {qm::DeviceMapFailureText(*badDeviceMap)});
      qm::RunProgram(program);
    } catch (const qm::ProgramEnd&) {
    } catch (const qm::TerminationRequested& t) {
      return t.signal != 0 ? 128 + t.signal : 1;
    }
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "qmlink: %s\n", e.what());
    return 1;
  }
  return 0;
}

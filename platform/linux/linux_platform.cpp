/*
 * Reads and parses the device map, of which LinuxPlatform then keeps its own copy.
 */
#include "platform/linux/linux_platform.h"

#include "platform/runtime_error.h"

namespace qm::host {

LinuxPlatform::LinuxPlatform(const DeviceMap& devices) : devices_(devices) {}

DeviceMap ReadDeviceMapFile() {
  std::string text;
  try {
    // The drive map is itself part of the result, so this lookup runs with a default one.
    text = LinuxFiles().readFile("QMLINK.CFG");
  } catch (const RunTimeError& e) {
    if (e.number == kFileNotFound) return {};
    throw DeviceMapError{0, "the file cannot be read (error " + std::to_string(e.number) + ")"};
  }
  return ParseDeviceMap(text);
}

}  // namespace qm::host

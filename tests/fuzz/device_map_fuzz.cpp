// The device map reader on arbitrary bytes: no crash, a failure names a line
// of the text, and a map that was read, written out again, reads back the same.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/device_map.h"

namespace {

std::string SoundName(qm::DeviceMap::Sound sound) {
  switch (sound) {
    case qm::DeviceMap::Sound::Bell: return "bell";
    case qm::DeviceMap::Sound::Console: return "console";
    case qm::DeviceMap::Sound::Off: return "off";
  }
  return "";
}

std::string Write(const qm::DeviceMap& map) {
  std::string text = "SOUND=" + SoundName(map.sound) + "\n";
  for (int n = 1; n <= 9; ++n) {
    // A port without a line keeps its default; an empty value is refused.
    if (!map.com[n].empty()) text += "COM" + std::to_string(n) + "=" + map.com[n] + "\n";
    if (!map.lpt[n].empty()) text += "LPT" + std::to_string(n) + "=" + map.lpt[n] + "\n";
  }
  for (int d = 0; d < 26; ++d) text += std::string(1, static_cast<char>('A' + d)) + "=" + map.drives[d] + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  qm::DeviceMap map;
  try {
    map = qm::ParseDeviceMap(input);
  } catch (const qm::DeviceMapError& e) {
    const auto lines = static_cast<std::size_t>(std::count(input.begin(), input.end(), '\n')) + 1;
    if (e.line < 1 || static_cast<std::size_t>(e.line) > lines || qm::DeviceMapFailureText(e).empty())
      __builtin_trap();
    return 0;
  }
  for (int n = 1; n <= 9; ++n) {
    // Each of the nine ports must yield a device name, whatever the input set or left out.
    if (map.comDevice(n).empty()) __builtin_trap();
    const qm::PrinterTarget target = qm::ParsePrinterTarget(map.printerTarget(n));
    for (const auto& arg : target.argv)
      if (arg.empty()) __builtin_trap();
  }
  // Parsed outside the try block: if the written text is rejected, the exception escapes and ends
  // the run as a failure too.
  const qm::DeviceMap again = qm::ParseDeviceMap(Write(map));
  if (again.com != map.com || again.lpt != map.lpt || again.drives != map.drives || again.sound != map.sound)
    __builtin_trap();
  return 0;
}

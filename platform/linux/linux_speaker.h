#pragma once
// Beep's tones as the SOUND setting asks: the terminal bell once per tone, the
// Linux console speaker, or nothing.
#include <functional>

#include "platform/device_map.h"
#include "platform/speaker.h"

namespace qm::host {

class LinuxSpeaker : public Speaker {
 public:
  // `bell` rings the terminal bell; `consoleFd` is the terminal, which plays
  // tones itself only when it is a virtual console.
  LinuxSpeaker(DeviceMap::Sound sound, std::function<void()> bell, int consoleFd);
  // Starts the tone and returns at once. A tone started while another still
  // sounds cuts it short (the console speaker plays one tone at a time).
  void tone(int frequencyHz, int durationMs) override;

 private:
  bool playOnConsole(int frequencyHz, int durationMs);

  DeviceMap::Sound sound_;
  std::function<void()> bell_;
  int consoleFd_;
  bool virtualConsole_ = false;
};

}  // namespace qm::host

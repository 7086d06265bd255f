#include "platform/linux/linux_speaker.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <utility>

namespace qm::host {
namespace {

constexpr long kTimerHz = 1193180;  // the PC timer that divides down to the tone
constexpr int kLongestMs = 0xFFFF;  // the duration field of the console request

}  // namespace

LinuxSpeaker::LinuxSpeaker(DeviceMap::Sound sound, std::function<void()> bell, int consoleFd)
    : sound_(sound), bell_(std::move(bell)), consoleFd_(consoleFd) {
  int mode = 0;
  // Only a virtual console answers KDGETMODE.
  virtualConsole_ = sound_ == DeviceMap::Sound::Console && ioctl(consoleFd_, KDGETMODE, &mode) == 0;
}

void LinuxSpeaker::tone(int frequencyHz, int durationMs) {
  if (durationMs <= 0 || frequencyHz <= 0 || sound_ == DeviceMap::Sound::Off) return;
  if (sound_ == DeviceMap::Sound::Console && playOnConsole(frequencyHz, durationMs)) return;
  if (bell_) bell_();
}

bool LinuxSpeaker::playOnConsole(int frequencyHz, int durationMs) {
  if (!virtualConsole_) return false;
  const long period = std::clamp(kTimerHz / frequencyHz, 1L, 0xFFFFL);
  const long duration = std::min(durationMs, kLongestMs);
  // KDMKTONE: period in timer cycles below, milliseconds above; the kernel stops the tone.
  return ioctl(consoleFd_, KDMKTONE, (duration << 16) | period) == 0;
}

}  // namespace qm::host

#pragma once
// What a wait of the Linux serial port tells whoever keeps the screen: that a
// signal (a resize) woke it. The platform installs one; the port knows nothing
// of the console.

namespace qm::host {

class SerialWaitObserver {
 public:
  // A signal woke a wait for the line; never called for a byte.
  virtual void signalWokeWait() = 0;

 protected:
  ~SerialWaitObserver() = default;
};

}  // namespace qm::host

#pragma once
// The terminal that shows the program's screen.
#include "platform/screen_buffer.h"

namespace qm {

class Display {
 public:
  virtual ~Display() = default;
  // Whether the terminal can show colours (the display probe's answer).
  virtual bool canShowColour() = 0;
  // Makes the terminal show the buffer (a no-op when nothing changed).
  virtual void present(const ScreenBuffer& screen) = 0;
  // Gives the terminal back in its normal mode (before the shell or at the end)
  // and takes it again afterwards, redrawing from the buffer.
  virtual void suspend() = 0;
  virtual void resume() = 0;
};

}  // namespace qm

#pragma once
// The speaker: plays a tone while the program goes on.
namespace qm {

class Speaker {
 public:
  virtual ~Speaker() = default;
  virtual void tone(int frequencyHz, int durationMs) = 0;
};

}  // namespace qm

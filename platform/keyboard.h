#pragma once
// Keys as the program sees them: one code page 437 character, or two bytes for
// a key without a character: code 0 followed by the PC scan code ("\0H" up,
// "\0P" down, "\0K" left, "\0M" right, "\0G" Home, "\0O" End, "\0I" PgUp,
// "\0Q" PgDn, "\0R" Ins, "\0S" Del, "\0;" to "\0D" F1 to F10).
// Enter is 13, Backspace 8, Tab 9, Esc 27. Ctrl-C is the key 3, not a signal:
// the program asks before it ends.
//
// A typed character the program cannot take (one code page 437 lacks, or
// bytes that are no character) comes as kRefusedKey, an empty key: the
// caller gives the warning signal and reads on.
#include <chrono>
#include <optional>
#include <string>

namespace qm {

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // The next key, taken out of the type-ahead. Waits up to `timeout` for one
  // (zero: only look; negative: wait as long as it takes). nullopt when none came.
  virtual std::optional<std::string> pollKey(std::chrono::milliseconds timeout) = 0;
  // Drops the keys typed so far and returns at once: what has arrived by now
  // is taken in one look, and keys that arrive meanwhile stay for the next
  // read, so that keys that keep coming cannot hold it. A source whose keys
  // are all there at once may simply look until none is left.
  virtual void discardTypeAhead() {
    while (pollKey(std::chrono::milliseconds{0})) {
    }
  }
};

constexpr std::chrono::milliseconds kWaitForever{-1};
inline const std::string kRefusedKey;
inline const std::string kCtrlCKey = "\x03";

}  // namespace qm

#pragma once
// Turns the bytes a terminal sends into the program's keys: UTF-8 characters,
// the escape sequences of the cursor, editing and function keys (the "ESC ["
// and "ESC O" forms both, with or without modifiers, and the Linux console's
// "ESC [ [ A" to "E"), and a lone Esc once the terminal has been quiet for a
// moment after it. Pure: the caller reads the terminal and says what time it is.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "platform/key_decoder.h"

namespace qm {

class KeySequences {
 public:
  using Time = std::chrono::milliseconds;  // on any steady clock
  // How long an Esc (or a cut-off sequence or character) waits for the rest:
  // a terminal sends a whole sequence at once.
  static constexpr Time kQuietTime{25};

  // Bytes just read from the terminal.
  void feed(std::string_view bytes, Time now);
  // The next key when there is one: a typed character or a key (Key), bytes
  // that are no character or one code page 437 lacks (Refused, one for each
  // invalid byte or broken character), or a sequence of no key the program
  // knows (Ignored, swallowed whole). nullopt when the bytes held so far
  // begin a sequence that is not complete yet.
  std::optional<DecodedKey> next(Time now);
  // When the incomplete sequence held is given up waiting for (then next()
  // decides it); nullopt when none is held.
  std::optional<Time> decidedAt() const;
  // Forgets every byte held.
  void clear() { held_.clear(); }
  bool empty() const { return held_.empty(); }

 private:
  std::string held_;
  Time lastByte_{0};
};

}  // namespace qm

#pragma once
// When the terminal's bytes are read and how long a read waits: the wait for
// a key, the short wait for the rest of a sequence begun, and the flush of
// the type-ahead. Apart from the terminal, so that it is tested with bytes
// and a clock of its own. Every call is bounded, however fast bytes keep
// coming.
#include <optional>
#include <string>

#include "platform/key_decoder.h"
#include "platform/key_sequences.h"

namespace qm {

class KeyReader {
 public:
  using Time = KeySequences::Time;

  class ByteSource {
   public:
    virtual ~ByteSource() = default;
    virtual Time now() = 0;
    // Waits up to `timeout` (negative: no limit, zero: only looks) until
    // bytes are there, and returns what one read gives; empty when none came
    // or the wait was cut short.
    virtual std::string receive(Time timeout) = 0;
  };

  explicit KeyReader(ByteSource& source) : source_(source) {}

  // The next key (Key or Refused) within `timeout` (negative: no limit). The
  // source is read at least once, so a look with zero takes what has come. A
  // sequence begun is waited for until it is decided, once per call, even
  // past the timeout: a key has either come or not. nullopt when none came.
  std::optional<DecodedKey> next(Time timeout);
  // Drops the type-ahead: one read that does not wait, and every whole key
  // held. The start of a sequence stays, so that its rest is not taken for
  // keys of its own.
  void discard();
  // Forgets every byte held.
  void clear() { keys_.clear(); }

 private:
  ByteSource& source_;
  KeySequences keys_;
};

}  // namespace qm

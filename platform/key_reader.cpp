#include "platform/key_reader.h"

#include <algorithm>

namespace qm {

std::optional<DecodedKey> KeyReader::next(Time timeout) {
  const bool forever = timeout.count() < 0;
  Time deadline = source_.now() + std::max(timeout, Time{0});
  bool restAwaited = false;
  for (bool looked = false;; looked = true) {
    const Time now = source_.now();
    while (auto key = keys_.next(now))
      if (key->kind != DecodedKey::Kind::Ignored) return key;
    const auto decided = keys_.decidedAt();
    // The rest of the sequence held moves the deadline once: a sequence that
    // keeps growing is left for the next call.
    if (decided && !restAwaited) {
      deadline = std::max(deadline, *decided);
      restAwaited = true;
    }
    if (!forever && looked && now >= deadline) return std::nullopt;
    Time wait = forever ? Time{-1} : std::max(Time{0}, deadline - now);
    if (decided) {  // woken when the sequence is decided
      const Time rest = std::max(Time{1}, *decided - now);
      wait = forever ? rest : std::min(wait, rest);
    }
    const std::string bytes = source_.receive(wait);
    keys_.feed(bytes, source_.now());
  }
}

void KeyReader::discard() {
  const std::string bytes = source_.receive(Time{0});
  keys_.feed(bytes, source_.now());
  const Time now = source_.now();
  while (keys_.next(now)) {
  }
}

}  // namespace qm

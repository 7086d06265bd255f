#pragma once
// The single steps on the serial line that every exchange is made of; their
// errors are reported with the place in the exchange where they arose.
#include <chrono>
#include <cstdint>
#include <optional>

#include "control.h"
#include "exchange/exchange.h"  // kByteLimit
#include "program.h"

namespace qm {

// Sends one 0x00: a wake-up byte or the acknowledgement of a received byte.
inline void SendZero(Program& p, int location, Step step = Step::None) {
  WithRecovery(p, step, location, [&] { p.os.serial.send(0); });
}

// The next received byte within `timeout` (0: only a byte already waiting).
inline std::optional<std::uint8_t> ReceiveByte(Program& p, int location, std::chrono::milliseconds timeout) {
  return WithRecovery(p, Step::None, location, [&] { return p.os.serial.receive(timeout); });
}

// A received byte as the program uses it: inverted when the setup asks for it.
inline int AsReceived(const Program& p, std::uint8_t byte) {
  return isTrue(p.setup.invertReceivedBytes) ? 255 - byte : byte;
}

// The signed 16-bit reading of a high and a low byte.
inline std::int16_t PairReading(int high, int low) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(256 * high + low));
}

}  // namespace qm

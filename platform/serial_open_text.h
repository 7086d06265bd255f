#pragma once
// The serial open text: "COM", the port digit, ":", the speed, parity, data
// bits and stop bits, then options. CSn and DSn are the longest waits in ms
// for CTS and DSR before a byte is sent (0 or a bare DS: the line is never
// looked at; left out: 1000 ms for CTS and DSR); CD (carrier detect) is
// accepted and never examined.
#include <optional>
#include <string_view>

namespace qm {

struct ComSettings {
  int port = 1;  // 1-9
  int baud = 9600;
  char parity = 'N';  // N, E or O
  int dataBits = 8;   // 5-8
  int stopBits = 1;   // 1 or 2
  int ctsTimeoutMs = 1000;
  int dsrTimeoutMs = 1000;
};

// The settings of an open text, or nothing when it cannot be parsed.
std::optional<ComSettings> ParseComOpenText(std::string_view text);

}  // namespace qm

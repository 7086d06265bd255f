/*
 * Polls CTS and then DSR through the caller's reader, pausing between looks, and hands the first
 * wait's last reading on to the second.
 */
#include "platform/linux/serial_modem_lines.h"

#include <sys/ioctl.h>

#include <algorithm>

#include "platform/linux/signals.h"
#include "platform/runtime_error.h"

namespace qm::host {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;
constexpr milliseconds kLookAgainAfter{5};

void AwaitLine(const ModemLineReader& read, int& lines, int line, milliseconds limit,
               const std::function<void()>& woken) {
  if (limit.count() <= 0 || (lines & line) != 0) return;
  const auto deadline = Clock::now() + limit;
  for (;;) {
    // Rounded up, so 0.4 ms left still gives a 1 ms pause instead of a time-out before the
    // deadline.
    const auto left = std::chrono::ceil<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) throw RunTimeError(kDeviceTimeOut, Why{Reason::LineOff, 0, line == TIOCM_CTS ? "CTS" : "DSR"});
    if (WaitForFd(-1, 0, std::min(left, kLookAgainAfter)).signalled && woken) woken();
    lines = read();
    if ((lines & line) != 0) return;
  }
}

}  // namespace

void AwaitModemLines(const ModemLineReader& read, int lines, milliseconds ctsLimit, milliseconds dsrLimit,
                     const std::function<void()>& woken) {
  AwaitLine(read, lines, TIOCM_CTS, ctsLimit, woken);
  // This limit starts only now: 100 ms for CTS and 200 ms for DSR can add up to about 300 ms.
  AwaitLine(read, lines, TIOCM_DSR, dsrLimit, woken);
}

}  // namespace qm::host

// One exchange with an instrument that sends arbitrary bytes: the first input
// byte chooses a normal read, the live display or the raw dump, and whether
// received bytes are inverted; the rest is what the instrument sends, one
// byte per acknowledgement. Whatever arrives, the exchange must end in a menu
// (through a time-out, a refusal or the error handler) without a crash, a
// hang or an out-of-range access.
#include <cstddef>
#include <cstdint>
#include <string>

#include "config/setup_files.h"
#include "control.h"
#include "link/link.h"
#include "platform/fake/fake_platform.h"
#include "shell/menus.h"
#include "shell/error_handler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  qm::fake::FakePlatform os;
  qm::Program p(os.platform);
  for (int n = 0; n < qm::kMessageCapacity; ++n) p.messages.entries[n] = "M" + std::to_string(n);
  p.messages.entries[171] = "S";
  p.layout = qm::ComputeLayout(p.setup);
  p.comOpenString = "COM1:9600,N,8,1,DS,CD,CS100";
  p.handler.errorHandler = qm::ErrorHandler;
  const qm::ReadMode mode = data[0] & 1 ? qm::ReadMode::Live
                            : (data[0] & 6) == 6 ? qm::ReadMode::RawDump
                                                 : qm::ReadMode::Transfer;
  p.setup.invertReceivedBytes = data[0] & 8 ? -1 : 0;

  qm::fake::AckPacedInstrument instrument;
  instrument.bytes.assign(data + 1, data + size);
  instrument.pace = std::chrono::milliseconds{data[0] >> 4 << 5};  // up to 480 ms between bytes
  instrument.attach(os.serial);
  // Enter for every question on the way, a typed full scale, and the stop key.
  os.keys.press("\r\r\r\r25\r\rS\r\r");
  try {
    qm::RunMenus(p, [&] {
      qm::ReadInstrument(p, mode);
      throw qm::MenuTransfer{qm::kDataOutputMenu};
    });
  } catch (const qm::fake::ScriptExhausted&) {
    // The exchange is over and a menu waits for its key.
  }
  return 0;
}

// The language file reader on arbitrary bytes: no crash, no write past the
// message table (the sanitizers watch), only numbered run-time errors.
#include <cstdint>
#include <string_view>

#include "config/language_items.h"
#include "platform/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::MessageTable table;
  try {
    qm::ReadLanguageItems(std::string_view(reinterpret_cast<const char*>(data), size), table);
  } catch (const qm::RunTimeError&) {
  }
  return 0;
}

// Any bytes as RN55.DAT: the reader either gives entries the list can show or
// a ListError, and the list and its pages can be made of what it gives.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "list_error.h"
#include "print_list.h"
#include "stock_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto entries = rn55::ParseStockFile(std::string_view(reinterpret_cast<const char*>(data), size));
    rn55::PrinterText(rn55::makelist(entries));
  } catch (const rn55::ListError&) {
  }
  return 0;
}

// The data file reader on arbitrary bytes: no crash, only the numbered errors
// of a damaged data file (62 cut short, 80 a block value that is no byte, 6 a
// reading beyond 16 bits); and what it reads, written and read again, gives
// the same stored fields.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/data_file.h"
#include "platform/runtime_error.h"

namespace {

bool SameStoredFields(const qm::DataSet& a, const qm::DataSet& b) {
  return a.transferDate == b.transferDate && a.transferTime == b.transferTime && a.idText1 == b.idText1 &&
         a.idText2 == b.idText2 && a.idText3 == b.idText3 && a.configBlock == b.configBlock &&
         a.readingCount == b.readingCount && a.readings == b.readings;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::DataSet read;
  try {
    qm::ParseDataFile(std::string_view(reinterpret_cast<const char*>(data), size), read);
  } catch (const qm::RunTimeError& e) {
    if (e.number != qm::kInputPastEnd && e.number != qm::kBadDataFile && e.number != qm::kOverflow) std::abort();
    return 0;
  }
  qm::DataSet again;
  qm::ParseDataFile(qm::FormatDataFile(read), again);
  if (!SameStoredFields(read, again)) std::abort();
  return 0;
}

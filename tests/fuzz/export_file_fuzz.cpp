// The export file reader on arbitrary bytes: no crash, only the numbered
// errors of a damaged file (62 cut short, 80 a line that makes no sense, 6 a
// count beyond 16 bits); what it reads is a whole data set, its readings
// sized by their count; and the layout test never fails.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/data_set_files.h"
#include "data/export_file.h"
#include "platform/runtime_error.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view content(reinterpret_cast<const char*>(data), size);
  qm::LayoutOf(content);
  qm::DataSet read;
  try {
    qm::ParseExportFile(content, read, "FUZZ.EXP");
  } catch (const qm::RunTimeError& e) {
    if (e.number != qm::kInputPastEnd && e.number != qm::kBadDataFile && e.number != qm::kOverflow) std::abort();
    return 0;
  }
  const bool whole = read.readingCount >= 1 && read.readingCount <= 65535 &&
                     read.readings.size() == static_cast<std::size_t>(read.readingCount) + 1 &&
                     read.lastReadingIndex == read.readingCount - 1 && read.unitsPerCount > 0 &&
                     (read.fullScaleCounts == 200 || read.fullScaleCounts == 1000) && read.ticksPerSecond > 0;
  if (!whole) std::abort();
  return 0;
}

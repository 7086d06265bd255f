// The setup file parsers on arbitrary bytes: no crash, and a record that was
// read writes a file that reads back to the same record.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "config/setup_files.h"
#include "config/setup_items.h"
#include "platform/runtime_error.h"

namespace {

// A text holding a double quote cannot be written back as a quoted item.
template <class Record, class Fields>
bool HasQuotedText(Record& s, Fields fields) {
  for (const qm::SetupField& field : fields(s)) {
    if (auto* text = std::get_if<std::string*>(&field); text && (*text)->find('"') != std::string::npos) return true;
  }
  return false;
}

template <class Record, class Parse, class Format, class Fields>
void ParseAndRoundTrip(std::string_view input, Parse parse, Format format, Fields fields) {
  Record s;
  int check = 0;
  try {
    parse(input, s, check);
  } catch (const qm::RunTimeError&) {
    return;
  }
  if (HasQuotedText(s, fields)) return;
  const std::string written = format(s, check);
  Record again;
  int checkAgain = 0;
  parse(written, again, checkAgain);
  if (format(again, checkAgain) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ParseAndRoundTrip<qm::ProgramSetup>(input, qm::ParseProgramSetup, qm::FormatProgramSetup,
                                      qm::ProgramSetupFields);
  ParseAndRoundTrip<qm::PrinterSetup>(input, qm::ParsePrinterSetup, qm::FormatPrinterSetup,
                                      qm::PrinterSetupFields);
  return 0;
}

// The setup file parsers on arbitrary bytes: no crash, and a record that was
// read writes a file that reads back to the same record (a quote inside a
// text is written as an apostrophe, so the written file reads back whole).
#include <cstdint>
#include <string>
#include <string_view>

#include "config/setup_files.h"
#include "platform/runtime_error.h"

namespace {

template <class Record, class Parse, class Format>
void ParseAndRoundTrip(std::string_view input, Parse parse, Format format) {
  Record s;
  int check = 0;
  try {
    parse(input, s, check);
  } catch (const qm::RunTimeError&) {
    return;
  }
  const std::string written = format(s, check);
  Record again;
  int checkAgain = 0;
  parse(written, again, checkAgain);
  if (format(again, checkAgain) != written) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  ParseAndRoundTrip<qm::ProgramSetup>(input, qm::ParseProgramSetup, qm::FormatProgramSetup);
  ParseAndRoundTrip<qm::PrinterSetup>(input, qm::ParsePrinterSetup, qm::FormatPrinterSetup);
  return 0;
}

#pragma once
// rn55list's door to the system: reading the stock file, writing the list to
// standard output or a printer, and error messages. Failures are ListErrors.
// Only this door and the two files behind it (descriptor_io, printer_output)
// call the system.
#include <string>
#include <string_view>

namespace rn55 {

// A printer that takes nothing for this long, or a print command still
// running this long after it got the list, is taken to be off or jammed.
inline constexpr int kPrinterPatienceMs = 30'000;

struct DataFile {
  std::string name;  // as it is spelt in the directory
  std::string text;
};

// The whole of a plain file in the current directory (at most 1 MiB). The
// name is found in any case, as a file copied from another system may come:
// the exact spelling first, else the first of the others in byte order.
DataFile ReadDataFile(const std::string& name);

// Writes the text to standard output.
void WriteStandardOutput(std::string_view text);

// Sends the text to the printer that RN55_PRINTER names: a value starting
// with "/" is a device (or an existing file) the text is written to, one
// starting with "|" is a command that gets the text on its standard input.
// Without RN55_PRINTER the text becomes a print job of the command lp.
void SendToPrinter(std::string_view text, int patienceMs = kPrinterPatienceMs);

// Writes "rn55list: <message>" and a line end to standard error.
void WriteErrorMessage(std::string_view message);

}  // namespace rn55

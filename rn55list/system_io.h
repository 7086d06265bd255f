#pragma once
// rn55list's door to the system: reading the stock file, writing the list to
// standard output or a printer, and error messages. Failures are ListErrors.
#include <string>
#include <string_view>

namespace rn55 {

// The whole of a plain file in the current directory (at most 1 MiB).
std::string ReadDataFile(const std::string& name);

// Writes the text to standard output.
void WriteStandardOutput(std::string_view text);

// Sends the text to the printer that RN55_PRINTER names: a value starting
// with "/" is a device (or an existing file) the text is written to, one
// starting with "|" is a command that gets the text on its standard input.
// Without RN55_PRINTER the text becomes a print job of the command lp.
void SendToPrinter(std::string_view text);

// Writes "rn55list: <message>" and a line end to standard error.
void WriteErrorMessage(std::string_view message);

}  // namespace rn55

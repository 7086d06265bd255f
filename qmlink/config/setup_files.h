#pragma once
// The program setup file SETUP.PGM and the printer setup files (*.PRN): one
// item per line in the order of the setup records, the item count last; and
// the values derived from the setup (layout rows, serial open text, printer
// code bytes).
#include <string>
#include <string_view>

#include "platform/files.h"
#include "records/setup_records.h"

namespace qm {

inline constexpr const char* kProgramSetupFile = "SETUP.PGM";
inline constexpr const char* kPrinterSetupFile = "SETUP.PRN";
// The place the error reports name for the opening of the printer setup file.
inline constexpr int kPrinterSetupOpening = 401;

// 66 lines ended by CR LF: texts quoted, numbers in plain form, `check` last.
std::string FormatProgramSetup(const ProgramSetup& s, int check);
// Reads the 66 items in file order, the last into `checkRead`. `s` changes
// only when all items were read. Error 62 when the content is short, 6 for a
// whole number outside the 16-bit range.
void ParseProgramSetup(std::string_view content, ProgramSetup& s, int& checkRead);
// The same for a printer setup file of 17 items.
std::string FormatPrinterSetup(const PrinterSetup& s, int check);
void ParsePrinterSetup(std::string_view content, PrinterSetup& s, int& checkRead);

// Reads SETUP.PGM into `s` as ParseProgramSetup does and returns the item
// count read; comparing it is the caller's business. The error reports name
// the file the caller has made current.
int ReadProgramSetup(FileSystem& files, ProgramSetup& s);
// Replaces SETUP.PGM with `s` and its item count.
void WriteProgramSetup(FileSystem& files, const ProgramSetup& s);

// The bytes of a code string: the three characters at positions 1, 5, 9, ...
// each read as a decimal number ("027,069" gives 27 and 69). Error 5 for a
// value that is not a byte.
std::string PrinterCodeBytes(std::string_view code);

// The line speed of the open text: the number the baud rate text spells, so
// that a rate kept as typed ("2400.0") opens the line at 2400.
std::string LineSpeedText(const ProgramSetup& s);
// Whether the serial open text asks for the handshake lines. The host may
// refuse their options; the opening is then tried once without them.
enum class Handshake { With, Without };
// comPort + the line speed + the line settings, and the handshake options
// unless Handshake::Without.
std::string ComOpenText(const ProgramSetup& s, Handshake handshake = Handshake::With);
// The screen rows and columns derived from the screen size.
Layout ComputeLayout(const ProgramSetup& s);

}  // namespace qm

#pragma once
// DOS file names as the program builds them ("DATA\RUN1.DAT", "C:\LOGS\X")
// and the host paths they stand for, plus DOS wildcard patterns.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// The host directory of each drive letter A to Z; empty for a drive with no disk.
using DriveMap = std::array<std::string, 26>;

struct HostName {
  std::string root;                // "" for the working directory, else a drive's directory
  std::vector<std::string> parts;  // the name's components in host (UTF-8) form
  std::string path() const;        // root and parts joined by "/" ("." when both are empty)
};

// Splits a DOS name into its host components. The working directory stands
// for the root of the current drive, so "\X" and "X" are the same file.
// "." and ".." are resolved on the name itself. RunTimeError 71 for a drive
// the map leaves empty; 76 for a ".." above the drive's directory (or the
// working directory); 64 for a component that holds a NUL byte or is longer
// than 255 bytes on the host.
HostName MapDosName(std::string_view dosName, const DriveMap& drives);
inline std::string HostPathOf(std::string_view dosName, const DriveMap& drives) {
  return MapDosName(dosName, drives).path();
}

// The drive letter of a name that starts with one ("c:X" gives 'C'), in capitals.
std::optional<char> DriveLetterOf(std::string_view dosName);

// The name with a-z made A-Z, the way DOS names are created.
std::string AsciiUpper(std::string_view text);

// A capital as the program writes typed text and names: a-z and the code
// page 437 accented small letters that have a capital there.
constexpr unsigned char CapitalLetter(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
  switch (c) {
    case 0x84: return 0x8E;  // a umlaut
    case 0x94: return 0x99;  // o umlaut
    case 0x81: return 0x9A;  // u umlaut
    case 0x82: return 0x90;  // e acute
    case 0xA4: return 0xA5;  // n tilde
    case 0x86: return 0x8F;  // a ring
    case 0x87: return 0x80;  // c cedilla
    default: return c;
  }
}

// The form under which two DOS names are the same name: in capitals, a-z and
// the code page's accented small letters alike, as the program turns a typed
// name into capitals before it opens it.
std::string DosNameKey(std::string_view dosName);

// The DOS name (code page 437) a host file name is listed and opened by:
// each UTF-8 character as its code page 437 byte and, in a name that is not
// valid UTF-8, each byte that begins no character as the code page 437
// character of that byte ("BAD\xFF\xFE" on the host is "BAD", a blank and a
// square). nullopt where that name would not lead back to the file: a
// character the code page lacks, shows only as a symbol or just resembles, a
// "\", or a form too long for the host.
std::optional<std::string> DosFormOfHostName(std::string_view hostName);

// DOS wildcard match without regard to (ASCII) case: "*" any run of
// characters, "?" exactly one; a pattern ending in ".*" also takes a name
// without an extension, so "*.*" matches every name.
bool MatchesDosPattern(std::string_view pattern, std::string_view name);

}  // namespace qm

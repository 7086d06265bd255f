/*
 * Turns the text of the device map into a DeviceMap and splits a printer target into its parts.
 * ParseDeviceMap cuts the text into lines and passes each name and value to Apply, which stores
 * the setting or throws. The first bad line ends the parse, so a caller gets a whole map or an
 * error with its line number. A repeated setting replaces the earlier one. Printer targets are
 * checked during the parse but stored as text, and port defaults are filled in only when a port is
 * asked for.
 */
#include "platform/device_map.h"

#include <algorithm>
#include <cctype>

namespace qm {
namespace {

// The carriage return counts as blank so that lines ending in CR LF read like those ending in LF
// alone.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The result is a view into the caller's text and must not outlive it. A text of blanks alone
// comes back empty.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// Only `s` is put into capitals, so `prefix` has to be given in capitals or it cannot match a
// letter.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && AsciiUpper(s.substr(0, prefix.size())) == prefix;
}

// The port number of "COMn"/"LPTn" (1-9), or 0 when `name` is not that port kind.
int PortNumber(const std::string& name, std::string_view kind) {
  // The exact length keeps "COM10" from passing as port 1 and makes the look at the fourth
  // character valid.
  if (name.size() != 4 || name.compare(0, 3, kind) != 0) return 0;
  return name[3] >= '1' && name[3] <= '9' ? name[3] - '0' : 0;
}

std::string PortEntry(const std::array<std::string, 10>& ports, int n, const char* defaultPrefix) {
  // Refuses the unused entry 0 and keeps the index inside the array of ten.
  if (n < 1 || n > 9) return {};
  // Host devices count from 0, ports from 1: an unset COM1 becomes /dev/ttyS0.
  return ports[n].empty() ? defaultPrefix + std::to_string(n - 1) : ports[n];
}

// The kind word of a printer target ("pdf" of "pdf:REPORTS"): letters and
// digits before a colon; empty for a plain device path.
std::string_view TargetKind(std::string_view target) {
  std::size_t end = 0;
  while (end < target.size() && std::isalnum(static_cast<unsigned char>(target[end]))) ++end;
  // "/dev/lp0" stops at once with `end` at 0, and "lp0" runs to its end without a colon, so
  // neither has a kind.
  return end > 0 && end < target.size() && target[end] == ':' ? target.substr(0, end) : std::string_view{};
}

// A printer target that would fail only when the first report is printed is
// refused at the start-up: an unknown kind, or a kind without what it needs.
void CheckPrinterTarget(const std::string& port, std::string_view value, int line) {
  const std::string_view kind = TargetKind(value);
  const std::string upper = AsciiUpper(kind);
  if (!kind.empty() && upper != "FILE" && upper != "PDF" && upper != "COMMAND")
    throw DeviceMapError{line, port + ": the printer kind \"" + std::string(kind.substr(0, 12)) +
                                   (kind.size() > 12 ? "..." : "") + ":\" is unknown"};
  // TargetKind found a colon right after the kind, so skipping one more character stays inside the
  // value.
  if (!kind.empty() && Trim(value.substr(kind.size() + 1)).empty())
    throw DeviceMapError{line, port + ": " + std::string(kind) + ": names no " +
                                   (upper == "COMMAND" ? "program" : upper == "PDF" ? "directory" : "file")};
}

void Apply(DeviceMap& map, std::string_view written, std::string_view value, int line) {
  const std::string name = AsciiUpper(written);
  const bool port = PortNumber(name, "COM") || PortNumber(name, "LPT");
  // An empty entry in the map means "use the default", so an explicitly empty port is refused
  // here. An empty drive value is accepted and leaves that letter without a disk.
  if (port && value.empty()) throw DeviceMapError{line, name + " names no device"};
  if (int n = PortNumber(name, "COM")) {
    map.com[n] = value;
  } else if (int n = PortNumber(name, "LPT")) {
    CheckPrinterTarget(name, value, line);
    map.lpt[n] = value;
  } else if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') {
    map.drives[name[0] - 'A'] = value;
  } else if (name == "SOUND") {
    const std::string sound = AsciiUpper(value);
    if (sound == "BELL")
      map.sound = DeviceMap::Sound::Bell;
    else if (sound == "CONSOLE")
      map.sound = DeviceMap::Sound::Console;
    else if (sound == "OFF")
      map.sound = DeviceMap::Sound::Off;
    else
      throw DeviceMapError{line, "SOUND must be bell, console or off"};
  } else if (name == "PAPER") {
    const std::string paper = AsciiUpper(value);
    if (paper == "A4")
      map.paper = DeviceMap::Paper::A4;
    else if (paper == "LETTER")
      map.paper = DeviceMap::Paper::Letter;
    else
      throw DeviceMapError{line, "PAPER must be A4 or Letter"};
  } else if (name == "MARGIN") {
    // Whole millimetres, at most 30 so that the page stays readable.
    int mm = value.empty() ? -1 : 0;
    // -1 marks a bad value and sticks: "12" goes 0, 1, 12, while "1x2" goes 1, -1, -1. The cap at
    // 1000 keeps a long row of digits from overflowing and is still far above the limit.
    for (char c : value) mm = c >= '0' && c <= '9' && mm >= 0 ? std::min(10 * mm + (c - '0'), 1000) : -1;
    if (mm < 0 || mm > 30) throw DeviceMapError{line, "MARGIN must be a whole number of millimetres from 0 to 30"};
    map.marginMm = mm;
  } else {
    // The name as written, cut short so the line fits on the screen.
    std::string shown(written.substr(0, 24));
    if (written.size() > shown.size()) shown += "...";
    throw DeviceMapError{line, "unknown setting \"" + shown + "\""};
  }
}

}  // namespace

std::string DeviceMap::comDevice(int n) const { return PortEntry(com, n, "/dev/ttyS"); }
std::string DeviceMap::printerTarget(int n) const { return PortEntry(lpt, n, "/dev/lp"); }

DeviceMap ParseDeviceMap(std::string_view text) {
  DeviceMap map;
  int lineNumber = 0;
  while (!text.empty()) {
    // Blank and comment lines count too, so the number in an error agrees with what an editor
    // shows.
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = Trim(text.substr(0, end));
    // A last line without a line feed uses up the rest of the text. `line` still views the
    // original characters, so moving `text` on does not disturb it.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty() || line.front() == '#' || line.front() == ';') continue;
    // The first "=" divides the line; later ones belong to the value, as in LPT1=command:lp -o
    // x=y.
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) throw DeviceMapError{lineNumber, "\"=\" is missing"};
    Apply(map, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), lineNumber);
  }
  return map;
}

std::string DeviceMapFailureText(const DeviceMapError& error) {
  std::string where = error.line > 0 ? ", line " + std::to_string(error.line) : "";
  return "Error in QMLINK.CFG" + where + ": " + error.message + ".";
}

PrinterTarget ParsePrinterTarget(std::string_view target) {
  PrinterTarget parsed;
  if (StartsWithNoCase(target, "FILE:")) {
    parsed.kind = PrinterTarget::Kind::File;
    parsed.path = Trim(target.substr(5));
  } else if (StartsWithNoCase(target, "PDF:")) {
    parsed.kind = PrinterTarget::Kind::Pdf;
    parsed.path = Trim(target.substr(4));
  } else if (StartsWithNoCase(target, "COMMAND:")) {
    parsed.kind = PrinterTarget::Kind::Command;
    std::string_view rest = target.substr(8);
    // Each round skips blanks and takes one word, so "lp  -d x" gives three entries. Quotes have
    // no special meaning, so an argument cannot contain a blank.
    while (!rest.empty()) {
      while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
      std::size_t end = 0;
      while (end < rest.size() && !IsBlank(rest[end])) ++end;
      // `end` is 0 only when trailing blanks were all that remained; no empty argument is added
      // and the loop then ends.
      if (end > 0) parsed.argv.emplace_back(rest.substr(0, end));
      rest.remove_prefix(end);
    }
  } else {
    // The kind stays Device, and the text is taken whole, including one with a prefix not listed
    // above.
    parsed.path = target;
  }
  return parsed;
}

}  // namespace qm

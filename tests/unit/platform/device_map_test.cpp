/*
 * Checks how settings text becomes a DeviceMap, and how printer targets are taken apart.
 * ParseDeviceMap starts from defaults and lets each setting line replace one value; a bad line
 * throws a DeviceMapError holding its line number, which DeviceMapFailureText turns into the
 * message for the operator. The map keeps a printer target as text, and ParsePrinterTarget splits
 * it into a kind with a path or an argument list. All input is given as strings, so no
 * configuration file or device is needed.
 */
#include "platform/device_map.h"

#include <gtest/gtest.h>

#include <utility>

namespace qm {
namespace {

// Returns the error by value so that a table can compare it. Accepted text gives line -1, which no
// real line has since they count from 1, so a missing error fails the comparison.
DeviceMapError ErrorOf(std::string_view text) {
  try {
    ParseDeviceMap(text);
  } catch (const DeviceMapError& e) {
    return e;
  }
  return {-1, "no error"};
}

// Ports count from 1 but the host's devices from 0, so COM9 is ttyS8 and LPT2 is lp1. Numbers
// outside 1 to 9 give an empty text instead of an error, as does a drive without a directory.
TEST(DeviceMap, DefaultsWithoutSettings) {
  const DeviceMap map = ParseDeviceMap("");
  EXPECT_EQ(map.comDevice(1), "/dev/ttyS0");
  EXPECT_EQ(map.comDevice(9), "/dev/ttyS8");
  EXPECT_EQ(map.printerTarget(2), "/dev/lp1");
  EXPECT_EQ(map.comDevice(0), "");
  EXPECT_EQ(map.printerTarget(10), "");
  EXPECT_EQ(map.drives['C' - 'A'], "");
  EXPECT_EQ(map.sound, DeviceMap::Sound::Bell);
  EXPECT_EQ(map.paper, DeviceMap::Paper::A4);
  EXPECT_EQ(map.marginMm, 10);
}

// Blanks around names and values, a carriage return at the end and a missing last newline make no
// difference. Blanks inside a value are kept, as the printer command needs them.
TEST(DeviceMap, SettingsWithCommentsBlanksAndAnyCase) {
  const DeviceMap map = ParseDeviceMap(
      "# the instrument on the USB adapter\n"
      "  com1 =  /dev/ttyUSB0  \r\n"
      "\n"
      "; the office printer\n"
      "LPT1=command:lp -d office -o raw\n"
      "c = /srv/qm/c\n"
      "Sound=Console\n"
      "lpt2=file:out.prn\n"
      "paper = letter");
  EXPECT_EQ(map.comDevice(1), "/dev/ttyUSB0");
  // Setting COM1 leaves the other ports at their defaults.
  EXPECT_EQ(map.comDevice(2), "/dev/ttyS1");
  EXPECT_EQ(map.printerTarget(1), "command:lp -d office -o raw");
  EXPECT_EQ(map.printerTarget(2), "file:out.prn");
  EXPECT_EQ(map.drives['C' - 'A'], "/srv/qm/c");
  EXPECT_EQ(map.sound, DeviceMap::Sound::Console);
  EXPECT_EQ(map.paper, DeviceMap::Paper::Letter);
  EXPECT_EQ(ParseDeviceMap("SOUND=off").sound, DeviceMap::Sound::Off);
  // When a setting is repeated, the last line wins.
  EXPECT_EQ(ParseDeviceMap("PAPER=Letter\nPaper=a4").paper, DeviceMap::Paper::A4);
  // A leading zero does not mean octal or an error: "07" is 7. Both ends of the range, 0 and 30,
  // are accepted.
  for (const auto& [text, mm] : {std::pair{"MARGIN=0", 0}, {"margin = 30 ", 30}, {"MARGIN=07", 7}, {"MARGIN=5\nMARGIN=12", 12}})
    EXPECT_EQ(ParseDeviceMap(text).marginMm, mm) << text;
}

TEST(DeviceMap, BadLinesNameTheirLineNumber) {
  struct Case { const char* text; int line; const char* failure; };
  const Case cases[] = {
      {"COM1=/dev/ttyUSB0\n\n# note\nFOO=1\n", 4,
       "Error in QMLINK.CFG, line 4: unknown setting \"FOO\"."},
      {"; printers\nLPT1 /dev/usb/lp0\n", 2, "Error in QMLINK.CFG, line 2: \"=\" is missing."},
      {"COM10=/dev/ttyS9", 1, "Error in QMLINK.CFG, line 1: unknown setting \"COM10\"."},
      {"LPT0=/dev/lp0", 1, "Error in QMLINK.CFG, line 1: unknown setting \"LPT0\"."},
      {"\n\nSOUND=loud", 3, "Error in QMLINK.CFG, line 3: SOUND must be bell, console or off."},
      {"LPT1=pdf:REPORTS\nPAPER=Legal\n", 2, "Error in QMLINK.CFG, line 2: PAPER must be A4 or Letter."},
      {"PAPER=", 1, "Error in QMLINK.CFG, line 1: PAPER must be A4 or Letter."},
      // The margin: whole millimetres from 0 to 30, nothing else on the line.
      {"PAPER=A4\nMARGIN=31", 2, "Error in QMLINK.CFG, line 2: MARGIN must be a whole number of millimetres from 0 to 30."},
      {"MARGIN=-1", 1, "Error in QMLINK.CFG, line 1: MARGIN must be a whole number of millimetres from 0 to 30."},
      {"MARGIN=", 1, "Error in QMLINK.CFG, line 1: MARGIN must be a whole number of millimetres from 0 to 30."},
      {"MARGIN=12.5", 1, "Error in QMLINK.CFG, line 1: MARGIN must be a whole number of millimetres from 0 to 30."},
      {"MARGIN=10mm", 1, "Error in QMLINK.CFG, line 1: MARGIN must be a whole number of millimetres from 0 to 30."},
      {"MARGIN=+5", 1, "Error in QMLINK.CFG, line 1: MARGIN must be a whole number of millimetres from 0 to 30."},
      {"MARGIN=99999999999999999999", 1,
       "Error in QMLINK.CFG, line 1: MARGIN must be a whole number of millimetres from 0 to 30."},
      {"=x", 1, "Error in QMLINK.CFG, line 1: unknown setting \"\"."},
      // Printer targets and ports that would fail only at the first report or read.
      {"C=.\nLPT1=pfd:REPORTS\n", 2,
       "Error in QMLINK.CFG, line 2: LPT1: the printer kind \"pfd:\" is unknown."},
      {"LPT9=aprinterofmine:x", 1, "Error in QMLINK.CFG, line 1: LPT9: the printer kind \"aprinterofmi...:\" is unknown."},
      {"LPT2=command:  ", 1, "Error in QMLINK.CFG, line 1: LPT2: command: names no program."},
      {"LPT3=PDF:", 1, "Error in QMLINK.CFG, line 1: LPT3: PDF: names no directory."},
      {"lpt4=file:", 1, "Error in QMLINK.CFG, line 1: LPT4: file: names no file."},
      {"COM2 = ", 1, "Error in QMLINK.CFG, line 1: COM2 names no device."},
      {"LPT1=", 1, "Error in QMLINK.CFG, line 1: LPT1 names no device."},
  };
  for (const auto& c : cases) {
    const DeviceMapError error = ErrorOf(c.text);
    EXPECT_EQ(error.line, c.line) << c.text;
    EXPECT_EQ(DeviceMapFailureText(error), c.failure);
  }
}

// The kind before the colon is matched in any case, and blanks around the path are dropped; text
// without a kind is a device path taken as it stands.
TEST(DeviceMap, PrinterTargets) {
  const PrinterTarget device = ParsePrinterTarget("/dev/usb/lp0");
  EXPECT_EQ(device.kind, PrinterTarget::Kind::Device);
  EXPECT_EQ(device.path, "/dev/usb/lp0");

  const PrinterTarget file = ParsePrinterTarget("FILE: out/printer.prn");
  EXPECT_EQ(file.kind, PrinterTarget::Kind::File);
  EXPECT_EQ(file.path, "out/printer.prn");

  const PrinterTarget job = ParsePrinterTarget("command:lp  -d office\t-o raw ");
  EXPECT_EQ(job.kind, PrinterTarget::Kind::Command);
  // Runs of blanks and tabs separate the arguments, and a trailing blank adds no empty one.
  EXPECT_EQ(job.argv, (std::vector<std::string>{"lp", "-d", "office", "-o", "raw"}));
  // Parsing alone accepts a command without a program and gives an empty list; the refusal "names
  // no program" comes from ParseDeviceMap.
  EXPECT_TRUE(ParsePrinterTarget("command:").argv.empty());

  for (const char* text : {"pdf:REPORTS", "PDF: REPORTS "}) {
    const PrinterTarget pages = ParsePrinterTarget(text);
    EXPECT_EQ(pages.kind, PrinterTarget::Kind::Pdf) << text;
    EXPECT_EQ(pages.path, "REPORTS") << text;
  }
  EXPECT_EQ(ParsePrinterTarget("pdf:/srv/qm/reports").path, "/srv/qm/reports");

  // Device paths with a colon further on are devices, not kinds.
  const DeviceMap map = ParseDeviceMap("LPT1=/dev/serial/by-path/pci-0000:00:14.0-usb-0:1\nLPT2=./lp:0\n");
  // Both targets pass the check that refuses "pfd:REPORTS" as an unknown kind, and keep their
  // colons and all that follows.
  EXPECT_EQ(map.printerTarget(1), "/dev/serial/by-path/pci-0000:00:14.0-usb-0:1");
  EXPECT_EQ(map.printerTarget(2), "./lp:0");
}

}  // namespace
}  // namespace qm

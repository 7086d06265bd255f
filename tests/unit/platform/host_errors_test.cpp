/*
 * Checks how a failure on the host becomes a numbered run-time error with a one-line detail of the
 * form "known name = host name: reason". The first tests work on plain values: an errno turned
 * into a number, a path shortened to a given room, a reason put into words, and the line joined
 * from these. The later ones make real serial ports, printers and files fail inside a scratch
 * directory, catch the error through DetailOf and compare both its number and its detail. Those
 * cases therefore depend on the wording and the shortening that the earlier tests pin down.
 */
#include "platform/host_errors.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/linux/linux_files.h"
#include "platform/linux/linux_printer.h"
#include "platform/linux/linux_serial.h"
#include "platform/linux/naming_files.h"
#include "unit/platform/host_directory.h"

namespace qm {
namespace {

// The target matters for two rows alone: EIO and EPROTO give 72 on a disk but 57 on a device. The
// other rows give the same number for both, so a change to one target's mapping must leave them
// equal.
TEST(HostErrors, ErrnoBecomesTheClassicNumber) {
  struct Case { int error; int disk; int device; };
  const Case cases[] = {
      {ENOENT, 53, 53}, {ENOTDIR, 76, 76}, {EACCES, 70, 70}, {EPERM, 70, 70},
      {EROFS, 70, 70},  {ENOSPC, 61, 61},  {EDQUOT, 61, 61}, {EMFILE, 67, 67},
      {ENFILE, 67, 67}, {EIO, 72, 57},     {ENAMETOOLONG, 64, 64}, {ENODEV, 68, 68},
      {ENXIO, 68, 68},  {EBUSY, 68, 68},   {EPROTO, 72, 57},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunTimeErrorForErrno(c.error, ErrorTarget::Disk), c.disk) << c.error;
    EXPECT_EQ(RunTimeErrorForErrno(c.error, ErrorTarget::Device), c.device) << c.error;
  }
}

// The names and the reason in one line; a host name already in the screen's
// code page stands as it is.
TEST(HostErrors, TheLineNamesBothSides) {
  // Each separator belongs to the part beside it: an empty reason drops the ": ", and an empty
  // host name or known name drops the " = ".
  const struct {
    const char* knownAs;
    std::string hostName;
    const char* reason;
    std::string line;
  } cases[] = {
      {"COM2", "/dev/ttyS1", "no such device", "COM2 = /dev/ttyS1: no such device"},
      {"LPT1", "file:/home/j\x94rg/x.prn", "x", "LPT1 = file:/home/j\x94rg/x.prn: x"},
      {"C:\\X.DAT", "C/X.DAT", "", "C:\\X.DAT = C/X.DAT"},
      {"B:\\X.DAT", "", "r", "B:\\X.DAT: r"},
      {"", "REPORTS/X.pdf", "", "REPORTS/X.pdf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(WhereDetail(c.knownAs, c.hostName, c.reason), c.line);
  }
}

// A path too long for its room loses whole parts in its middle: the first
// part and the last ones stay; a last part too long alone keeps its end.
TEST(HostErrors, ALongPathIsShortenedInTheMiddle) {
  const std::string reports = "pdf:/home/j/" + std::string(60, 'r') + "/2026-12-20_14-32-07_RUN1.pdf";
  // Room counts the "..." as well. "/srv/aaaa/bbbb/dir/tty0" becomes "/srv/.../dir/tty0", exactly
  // 17 characters; in 12 even "/srv/.../tty0" (13) is too long, so the first part goes too and
  // "/.../tty0" is left. A lone last part keeps its end behind the dots: 3 dots, 13 x and ".pdf"
  // make 20. With a room of 2 there is no place for dots, and the last two characters stand alone.
  const struct {
    std::string path;
    std::size_t room;
    std::string shortened;
  } cases[] = {
      {"/srv/a/b/dir/tty0", 17, "/srv/a/b/dir/tty0"},
      {"/srv/aaaa/bbbb/dir/tty0", 17, "/srv/.../dir/tty0"},
      {"/srv/aaaa/bbbb/dir/tty0", 12, "/.../tty0"},
      {reports, 50, "pdf:/home/j/.../2026-12-20_14-32-07_RUN1.pdf"},
      {"/a/" + std::string(40, 'x') + ".pdf", 20, "..." + std::string(13, 'x') + ".pdf"},
      {"command:lp -d office -o raw", 12, "...ce -o raw"},
      {"/a/b/c", 2, "/c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " in " + std::to_string(c.room));
    EXPECT_EQ(ShortenedPath(c.path, c.room), c.shortened);
  }
}

// Within a width the port's name, the host's last part and the reason stand
// whole; a host name with no room left goes, and only what cannot fit even
// then is cut.
TEST(HostErrors, TheLineKeepsTheNamesEndsAndTheReasonWithinItsWidth) {
  const std::string device = "/srv/" + std::string(120, 'd') + "/dir/" + std::string(20, 'e') + "/tty0";
  const std::string reason(70, 'r');
  // In the second case "LPT1 = ", ": " and the 70 characters of the reason already make 79, which
  // leaves nothing for the host name, so it goes together with its " = ". In the third, 50 + 2 +
  // 70 is 122, and the cut at 79 leaves 27 characters of the reason.
  const struct {
    const char* what;
    std::string knownAs, hostName, reason;
    std::string line;
  } cases[] = {
      {"a long device", "COM1", device, "no such device", "COM1 = /srv/.../dir/" + std::string(20, 'e') + "/tty0: no such device"},
      {"a reason that leaves no room", "LPT1", "/dev/usb/lp0", reason, "LPT1: " + reason},
      {"nothing fits", std::string(50, 'k'), "/x", reason, (std::string(50, 'k') + ": " + reason).substr(0, 79)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string line = WhereDetail(c.knownAs, c.hostName, c.reason, 79);
    EXPECT_EQ(line, c.line);
    EXPECT_LE(line.size(), 79u);
  }
}

// The words of a reason take what it names: a number, a text, the system's
// words for an errno.
TEST(HostErrors, AReasonsWordsTakeWhatItNames) {
  // An errno the system has no words for falls back to its number, as 9999 does. Text given under
  // Reason::Words is not itself searched for placeholders, so its "{n}" comes out unchanged.
  const struct {
    Why why;
    const char* words;
  } cases[] = {
      {{Reason::JobStatus, 3}, "the print job ended with status 3"},
      {{Reason::JobSignal, 15}, "the print job was ended by signal 15"},
      {{Reason::JobCannotStart, ENOENT}, "the job cannot start (no such file or directory)"},
      {{Reason::FontMissing, 0, "DejaVu Sans Mono Bold"}, "no font DejaVu Sans Mono Bold (install fonts-dejavu-core)"},
      {{Reason::SystemError, 9999}, "system error 9999"},
      {{Reason::Words, 0, "{n} as it is"}, "{n} as it is"},
      {{Reason::None}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(ReasonWords(c.why, EnglishWords), c.words);
  }
}

// Naming a failure: the reason of its number where it has none, the words of
// a detail it has, and the names of the first naming kept.
TEST(HostErrors, NamingAFailureGivesItsLine) {
  // No words are given here, so the reason "no such directory" has to come from the number.
  RunTimeError missing(kPathNotFound);
  NameTheFailure(missing, "C:\\NO\\X.DAT", "NO/X.DAT");
  EXPECT_EQ(missing.detail, "C:\\NO\\X.DAT = NO/X.DAT: no such directory");
  // A second naming changes neither the names nor the detail, so an outer layer cannot hide the
  // place where the failure was first named.
  NameTheFailure(missing, "LPT1", "elsewhere");
  EXPECT_EQ(missing.knownAs, "C:\\NO\\X.DAT");
  EXPECT_EQ(missing.detail, "C:\\NO\\X.DAT = NO/X.DAT: no such directory");

  RunTimeError worded(kDeviceFault, "its own words");
  NameTheFailure(worded, "LPT2", "");
  EXPECT_EQ(worded.detail, "LPT2: its own words");
  // The line is built anew from the parts the error keeps, with another source of words: "{t}"
  // takes the error's own text, while the name in front stays outside the template.
  EXPECT_EQ(DetailLine(worded, [](Reason) { return std::string_view("{t}!"); }), "LPT2: its own words!");
}

// The detail of the run-time error that `f` raises; its number goes to `number`.
std::string DetailOf(const std::function<void()>& f, int& number) {
  // Catches RunTimeError alone; another kind of exception leaves the function and fails the test.
  try {
    f();
  } catch (const RunTimeError& e) {
    number = e.number;
    return e.detail;
  }
  // An operation that raises nothing yields 0 and a text no case expects, so it fails both
  // comparisons instead of passing unnoticed.
  number = 0;
  return "(no error)";
}

using HostErrorLines = test::HostDirectory;

TEST_F(HostErrorLines, APortThatCannotBeOpenedIsNamedWithItsDevice) {
  DeviceMap devices;
  const std::string missing = (root / "NO-SUCH-TTY").string();
  devices.com[2] = missing;
  devices.com[3] = "/dev/null";
  // A device the user may not open; the superuser opens anything.
  const std::string refused = (root / "REFUSED-TTY").string();
  put("REFUSED-TTY", "");
  std::filesystem::permissions(refused, std::filesystem::perms::none);
  devices.com[4] = refused;
  // One port serves all the cases, so a refused open must not affect the next one.
  host::LinuxSerialPort port(devices, root.string());
  // A device that cannot be opened gives 68 whatever the cause, even for the refused permission
  // that the errno table maps to 70. A malformed text gives 64 and is quoted whole, without a
  // device.
  const struct {
    const char* openText;
    int number;
    std::string detail;
  } cases[] = {
      {"COM2:9600,N,8,1,DS,CD,CS100", 68, "COM2 = " + missing + ": no such device"},
      {"COM3:9600,N,8,1", 68, "COM3 = /dev/null: not a serial device"},
      {"COM1:9600,X,8,1", 64, "COM1:9600,X,8,1: not a serial port text"},
      {"COM4:9600,N,8,1", 68, "COM4 = " + refused + ": permission denied (the user may need the group dialout)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.openText);
    // Permission bits do not stop the superuser, so the expected refusal would not come.
    if (geteuid() == 0 && std::string(c.openText).starts_with("COM4")) continue;
    int number = 0;
    EXPECT_EQ(DetailOf([&] { port.open(c.openText); }, number), c.detail);
    EXPECT_EQ(number, c.number);
  }
}

TEST_F(HostErrorLines, APrinterThatCannotBeOpenedIsNamedWithItsTarget) {
  const std::string missingDir = (root / "NO-DIR").string(), missingProgram = (root / "no-such-job").string();
  // The same missing path is worded by the kind of target: a bare path is a device, "file:" a
  // file, "command:" a job that cannot start. The number stays 68 for them all.
  const struct {
    const char* port;
    std::string target;
    std::string detail;
  } cases[] = {
      {"LPT1:", "/no/such/lp0", "LPT1 = /no/such/lp0: no such device"},
      {"LPT1:", "file:" + missingDir + "/OUT.PRN",
       "LPT1 = file:" + missingDir + "/OUT.PRN: no such file or directory"},
      {"LPT1:", "command:" + missingProgram + " -x",
       "LPT1 = command:" + missingProgram + " -x: the job cannot start (no such file or directory)"},
      {"PRN:", "", "PRN: not a printer port"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    DeviceMap devices;
    devices.lpt[1] = c.target;
    host::LinuxPrinter printer(devices);
    int number = 0;
    EXPECT_EQ(DetailOf([&] { printer.open(c.port); }, number), c.detail);
    EXPECT_EQ(number, 68);
  }
}

// A printer that fails while it prints says why: a device that is full, a
// job program that ends badly (its status or its signal).
TEST_F(HostErrorLines, APrinterThatFailsNamesHowItFailed) {
  put("failing.sh", "exit 3\n");
  // $$ is the shell's own process number, so the script dies by the signal and leaves no exit
  // status.
  put("killed.sh", "kill -TERM $$\n");
  const std::string failing = "command:/bin/sh " + (root / "failing.sh").string();
  const std::string killed = "command:/bin/sh " + (root / "killed.sh").string();
  // A full device gives 27 here, not the 61 of the errno table, and a job that ends badly gives
  // 25.
  const struct {
    std::string target;
    int number;
    std::string detail;
  } cases[] = {
      {"/dev/full", 27, "LPT1 = /dev/full: no space left on the device"},
      {"command:false", 25, "LPT1 = command:false: the print job ended with status 1"},
      {failing, 25, "LPT1 = " + failing + ": the print job ended with status 3"},
      {killed, 25, "LPT1 = " + killed + ": the print job was ended by signal 15"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    DeviceMap devices;
    devices.lpt[1] = c.target;
    host::LinuxPrinter printer(devices);
    int number = 0;
    // The three calls are checked as one, because a job's status is known only once it has ended,
    // which may be as late as the close.
    EXPECT_EQ(DetailOf([&] {
                printer.open("LPT1:");
                printer.write("report\r\n\f");
                printer.close();
              }, number),
              c.detail);
    EXPECT_EQ(number, c.number);
  }
}

TEST_F(HostErrorLines, AFileThatFailsIsNamedWithItsHostPathAndTheReason) {
  DriveMap drives;
  // Drives are indexed from A, so C is entry 2. B stays unmapped for the case that expects 71.
  drives['C' - 'A'] = root.string();
  host::LinuxFiles linuxFiles(drives);
  // Both take the same map, so the host path in the detail is the one that was tried.
  host::NamingFiles files(linuxFiles, drives);
  // DATA exists and LOGS does not, which separates a missing file (53) from a missing directory
  // (76).
  std::filesystem::create_directory(root / "DATA");
  // A link to itself can never be resolved, so the system reports too many links.
  std::filesystem::create_symlink("LOOP.DAT", root / "LOOP.DAT");
  const std::string at = root.string() + "/";
  const struct {
    const char* what;
    std::function<void()> operation;
    int number;
    std::string detail;
  } cases[] = {
      {"a missing file", [&] { files.readFile("C:\\DATA\\RUN1.DAT"); }, 53,
       "C:\\DATA\\RUN1.DAT = " + at + "DATA/RUN1.DAT: no such file"},
      {"a missing directory", [&] { files.readFile("C:\\LOGS\\RUN1.DAT"); }, 76,
       "C:\\LOGS\\RUN1.DAT = " + at + "LOGS/RUN1.DAT: no such directory"},
      {"a drive without a directory", [&] { files.list("B:\\*.DAT"); }, 71,
       "B:\\*.DAT: QMLINK.CFG maps no directory to this drive"},
      {"the system's reason", [&] { files.writeFile("C:\\LOOP.DAT", "x"); }, 76,
       "C:\\LOOP.DAT = " + at + "LOOP.DAT: too many symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int number = 0;
    EXPECT_EQ(DetailOf(c.operation, number), c.detail);
    EXPECT_EQ(number, c.number);
  }
}

}  // namespace
}  // namespace qm

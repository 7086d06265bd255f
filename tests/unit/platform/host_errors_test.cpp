/*
 * Checks that a host failure reaches the program as a run-time error with the right number and a
 * detail line saying what failed, where and why. The errno table and the functions that build the
 * line are tried directly first. Then a real serial port, printer and file layer are made to fail,
 * mostly on paths inside the fixture's temporary directory. DetailOf catches what each raises and
 * hands back number and line, so both are compared.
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

TEST(HostErrors, ErrnoBecomesTheClassicNumber) {
  struct Case { int error; int disk; int device; };
  // Only EIO and EPROTO depend on the target, 72 for a disk and 57 for a device; the other rows
  // expect one number for both.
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

// The screen holds code page 437: a host name is shown in it, and what it
// cannot show (or a control character) as "?".
TEST(HostErrors, TheLineNamesBothSidesInTheProgramsCodePage) {
  // In the LPT1 row the two bytes of ö become the single byte 0x94, while the three bytes of the
  // euro sign give one "?" and the control byte 0x01 another. An empty reason drops the ": " and
  // an empty host name the " = ".
  const struct {
    const char* knownAs;
    std::string hostName;
    const char* reason;
    std::string line;
  } cases[] = {
      {"COM2", "/dev/ttyS1", "no such device", "COM2 = /dev/ttyS1: no such device"},
      {"LPT1", "file:/home/j\xC3\xB6rg/\xE2\x82\xAC\x01.prn", "x", "LPT1 = file:/home/j\x94rg/??.prn: x"},
      {"C:\\X.DAT", "C/\xFFX.DAT", "", "C:\\X.DAT = C/?X.DAT"},
      {"B:\\X.DAT", "", "r", "B:\\X.DAT: r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(WhereDetail(c.knownAs, c.hostName, c.reason), c.line);
  }
  // An error raised without a system call gets the reason of its number.
  RunTimeError missing(kPathNotFound);
  NameTheFailure(missing, "C:\\NO\\X.DAT", "NO/X.DAT");
  EXPECT_EQ(missing.detail, "C:\\NO\\X.DAT = NO/X.DAT: no such directory");
}

// The detail of the run-time error that `f` raises; its number goes to `number`.
std::string DetailOf(const std::function<void()>& f, int& number) {
  // Exceptions of other types pass through and fail the test; a call that raises nothing gives 0
  // and a text that matches no expected line.
  try {
    f();
  } catch (const RunTimeError& e) {
    number = e.number;
    return e.detail;
  }
  number = 0;
  return "(no error)";
}

using HostErrorLines = test::HostDirectory;

TEST_F(HostErrorLines, APortThatCannotBeOpenedIsNamedWithItsDevice) {
  DeviceMap devices;
  const std::string missing = (root / "NO-SUCH-TTY").string();
  // The index is the port's number. COM2 gets a path that does not exist in the fresh directory,
  // COM3 a device that exists but is no terminal; COM1's text is refused for its X, so that line
  // names no device.
  devices.com[2] = missing;
  devices.com[3] = "/dev/null";
  host::LinuxSerialPort port(devices, root.string());
  const struct {
    const char* openText;
    int number;
    std::string detail;
  } cases[] = {
      {"COM2:9600,N,8,1,DS,CD,CS100", 68, "COM2 = " + missing + ": no such device"},
      {"COM3:9600,N,8,1", 68, "COM3 = /dev/null: not a serial device"},
      {"COM1:9600,X,8,1", 64, "COM1:9600,X,8,1: not a serial port text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.openText);
    int number = 0;
    EXPECT_EQ(DetailOf([&] { port.open(c.openText); }, number), c.detail);
    EXPECT_EQ(number, c.number);
  }
}

TEST_F(HostErrorLines, APrinterThatCannotBeOpenedIsNamedWithItsTarget) {
  const std::string missingDir = (root / "NO-DIR").string(), missingProgram = (root / "no-such-job").string();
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
    // All rows expect 68, even those whose reason is a missing file, which the errno table turns
    // into 53.
    EXPECT_EQ(number, 68);
  }
}

TEST_F(HostErrorLines, AFileThatFailsIsNamedWithItsHostPathAndTheReason) {
  DriveMap drives;
  drives['C' - 'A'] = root.string();
  host::LinuxFiles linuxFiles(drives);
  host::NamingFiles files(linuxFiles, drives);
  // DATA exists and LOGS does not, which separates error 53 from 76 in the first two rows.
  std::filesystem::create_directory(root / "DATA");
  // A link to itself never resolves, so the write fails with the system's own reason.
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

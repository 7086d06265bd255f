#include "platform/linux/linux_printer.h"

#include <gtest/gtest.h>

#include "unit/config/error_number.h"
#include "unit/platform/host_directory.h"

namespace qm::host {
namespace {

class LinuxPrinterTest : public test::HostDirectory {
 protected:
  LinuxPrinter printerFor(const std::string& target) {
    DeviceMap devices;
    devices.lpt[1] = target;
    return LinuxPrinter(devices);
  }
  std::string path(const std::string& name) const { return (root / name).string(); }
};

int ErrorOf(PrinterPort& printer, const std::string& port) {
  return testing::ErrorNumberOf([&] {
    printer.open(port);
    printer.write("page\f");
    printer.close();
  });
}

TEST_F(LinuxPrinterTest, AFileTargetCollectsEveryRun) {
  LinuxPrinter printer = printerFor("file:" + path("out.prn"));
  for (const char* run : {"first\r\n", "second\f"}) {
    printer.open("LPT1:");
    EXPECT_TRUE(printer.isOpen());
    printer.write(run);
    printer.close();
    EXPECT_FALSE(printer.isOpen());
  }
  EXPECT_EQ(content("out.prn"), "first\r\nsecond\f");
}

TEST_F(LinuxPrinterTest, ACommandTargetGetsTheStreamOnItsInput) {
  LinuxPrinter printer = printerFor("command:tee " + path("job.txt"));
  printer.open("lpt1");
  printer.write(std::string(200000, 'x'));  // more than a pipe holds at once
  printer.write("end");
  printer.close();
  EXPECT_EQ(content("job.txt"), std::string(200000, 'x') + "end");
}

TEST_F(LinuxPrinterTest, FailuresHaveTheirNumbers) {
  struct Case { std::string target; std::string port; int error; };
  const Case cases[] = {
      {"file:" + path("out.prn"), "PRN", 68},
      {"file:" + path("out.prn"), "LPT2:", 68},  // mapped to /dev/lp1, which is not there
      {path("no/such/device"), "LPT1:", 68},
      {"file:" + path("no/such/dir/out.prn"), "LPT1:", 68},
      {"command:", "LPT1:", 68},
      {"command:" + path("no-such-program"), "LPT1:", 68},
      {"command:false", "LPT1:", 25},  // the job program fails
      {"/dev/null", "LPT1:", 0},
  };
  for (const auto& c : cases) {
    LinuxPrinter printer = printerFor(c.target);
    EXPECT_EQ(ErrorOf(printer, c.port), c.error) << c.target << " " << c.port;
    EXPECT_FALSE(printer.isOpen());
  }
}

}  // namespace
}  // namespace qm::host

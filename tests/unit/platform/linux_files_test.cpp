#include "platform/linux/linux_files.h"

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/linux/linux_platform.h"
#include "unit/config/error_number.h"
#include "unit/platform/host_directory.h"

namespace qm::host {
namespace {

using testing::ErrorNumberOf;

class LinuxFilesTest : public test::HostDirectory {
 protected:
  LinuxFilesTest() {
    DriveMap drives;
    drives['C' - 'A'] = root.string();
    files = LinuxFiles(drives);
  }
  // Names in the directory that are not the given ones: temporary files left behind.
  std::vector<std::string> entries(const std::string& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root / dir))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  LinuxFiles files;
};

TEST_F(LinuxFilesTest, OpensFilesWhateverTheirCase) {
  put("data/run1.dat", "readings");
  put("Setup.Pgm", "setup");
  EXPECT_EQ(files.readFile("C:\\DATA\\RUN1.DAT"), "readings");
  EXPECT_EQ(files.readFile("C:\\data\\run1.dat"), "readings");
  EXPECT_EQ(files.readFile("C:SETUP.PGM"), "setup");
  EXPECT_TRUE(files.exists("C:\\DATA\\RUN1.DAT"));
  EXPECT_FALSE(files.exists("C:\\DATA\\RUN2.DAT"));
  EXPECT_FALSE(files.exists("C:\\NODIR\\RUN1.DAT"));
  EXPECT_FALSE(files.exists("C:\\DATA"));  // a directory is no file
}

TEST_F(LinuxFilesTest, ReadFailuresHaveTheirNumbers) {
  put("data/run1.dat", "x");
  std::filesystem::resize_file(root / "data/run1.dat", LinuxFiles::kLargestFile + 1);
  std::filesystem::create_directories(root / "logs");
  EXPECT_EQ(ErrorNumberOf([&] { files.readFile("C:\\DATA\\RUN2.DAT"); }), 53);
  EXPECT_EQ(ErrorNumberOf([&] { files.readFile("C:\\NODIR\\RUN1.DAT"); }), 76);
  EXPECT_EQ(ErrorNumberOf([&] { files.readFile("C:\\DATA\\RUN1.DAT\\X"); }), 76);
  EXPECT_EQ(ErrorNumberOf([&] { files.readFile("E:\\RUN1.DAT"); }), 71);
  EXPECT_EQ(ErrorNumberOf([&] { files.readFile("C:\\LOGS"); }), 70);
  EXPECT_EQ(ErrorNumberOf([&] { files.readFile("C:\\DATA\\RUN1.DAT"); }), 72);  // far too large
  EXPECT_EQ(ErrorNumberOf([&] { files.exists("E:\\RUN1.DAT"); }), 71);
}

TEST_F(LinuxFilesTest, WritesNewFilesUpperCaseAndReplacesOldOnesInPlace) {
  put("data/run1.dat", "old readings");
  files.writeFile("C:\\DATA\\RUN1.DAT", "new readings");
  files.writeFile("C:\\DATA\\RUN2.DAT", "second");
  EXPECT_EQ(content("data/run1.dat"), "new readings");
  EXPECT_EQ(content("data/RUN2.DAT"), "second");
  EXPECT_EQ(entries("data"), (std::vector<std::string>{"RUN2.DAT", "run1.dat"}));
  EXPECT_EQ(ErrorNumberOf([&] { files.writeFile("C:\\NODIR\\X.DAT", "x"); }), 76);
}

TEST_F(LinuxFilesTest, AFailedWriteLeavesTheOldFileWhole) {
  put("SETUP.PGM", "the good setup");
  // A file size limit makes the write fail part-way, as a full disk would.
  struct sigaction ignore {}, saved {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  const int error = ErrorNumberOf([&] { files.writeFile("C:\\SETUP.PGM", std::string(100000, 'x')); });
  setrlimit(RLIMIT_FSIZE, &old);
  sigaction(SIGXFSZ, &saved, nullptr);

  EXPECT_EQ(error, 61);
  EXPECT_EQ(content("SETUP.PGM"), "the good setup");
  EXPECT_EQ(entries(""), std::vector<std::string>{"SETUP.PGM"});
}

TEST_F(LinuxFilesTest, ListsMatchingFilesSortedAndUpperCase) {
  put("data/run2.dat", "");
  put("data/RUN1.DAT", "");
  put("data/Run1.dat", "");  // the same name to the program
  put("data/notes.txt", "");
  put("data/caf\xC3\xA9.dat", "");  // UTF-8 on the host
  put("data/.hidden.dat", "");
  std::filesystem::create_directories(root / "data/old.dat");
  EXPECT_EQ(files.list("C:\\DATA\\*.DAT"),
            (std::vector<std::string>{"CAF\x82.DAT", "RUN1.DAT", "RUN2.DAT"}));
  EXPECT_EQ(files.list("C:\\data\\RUN?.*"), (std::vector<std::string>{"RUN1.DAT", "RUN2.DAT"}));
  EXPECT_EQ(files.list("C:\\DATA\\").size(), 4u);
  EXPECT_TRUE(files.list("C:\\DATA\\*.PRN").empty());
  EXPECT_EQ(ErrorNumberOf([&] { files.list("C:\\NODIR\\*.DAT"); }), 76);
  EXPECT_GT(files.bytesFree("C:\\DATA\\*.DAT"), 0);
}

TEST_F(LinuxFilesTest, TheDeviceMapIsReadFromTheWorkingDirectory) {
  const auto saved = std::filesystem::current_path();
  std::filesystem::current_path(root);
  const DeviceMap defaults = ReadDeviceMapFile();
  put("qmlink.cfg", "COM1=/dev/ttyUSB0\n");
  const DeviceMap mapped = ReadDeviceMapFile();
  std::filesystem::current_path(saved);
  EXPECT_EQ(defaults.comDevice(1), "/dev/ttyS0");
  EXPECT_EQ(mapped.comDevice(1), "/dev/ttyUSB0");
}

}  // namespace
}  // namespace qm::host

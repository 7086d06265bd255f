#include "platform/linux/linux_files.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
  // A process that has ended, and the name of a temporary file a write of it left.
  static pid_t EndedProcess() {
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    if (ended > 0) waitpid(ended, nullptr, 0);
    return ended;
  }
  static std::string temporary(pid_t pid, const std::string& n) {
    return ".QMLINK-" + std::to_string(pid) + "-" + n + ".TMP";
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
  ASSERT_EQ(mkfifo((root / "data/PIPE.DAT").c_str(), 0600), 0);
  EXPECT_EQ(ErrorNumberOf([&] { files.readFile("C:\\DATA\\RUN2.DAT"); }), 53);
  EXPECT_EQ(ErrorNumberOf([&] { files.readFile("C:\\NODIR\\RUN1.DAT"); }), 76);
  EXPECT_EQ(ErrorNumberOf([&] { files.readFile("C:\\DATA\\RUN1.DAT\\X"); }), 76);
  EXPECT_EQ(ErrorNumberOf([&] { files.readFile("E:\\RUN1.DAT"); }), 71);
  // What is no regular file is no file to read; the FIFO is not waited on.
  EXPECT_EQ(ErrorNumberOf([&] { files.readFile("C:\\LOGS"); }), 53);
  EXPECT_EQ(ErrorNumberOf([&] { files.readFile("C:\\DATA\\PIPE.DAT"); }), 53);
  EXPECT_THROW(files.readFile("C:\\DATA\\RUN1.DAT"), FileTooLarge);  // far too large
  EXPECT_EQ(ErrorNumberOf([&] { files.readFile("C:\\DATA\\RUN1.DAT"); }), 72);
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

constexpr NewFileMethod kMethods[] = {NewFileMethod::Link, NewFileMethod::Rename, NewFileMethod::Exclusive};

const char* NameOf(NewFileMethod method) {
  return method == NewFileMethod::Link ? "link" : method == NewFileMethod::Rename ? "rename" : "exclusive create";
}

TEST_F(LinuxFilesTest, CreatesNewFilesAndNeverReplacesOne) {
  for (NewFileMethod method : kMethods) {
    SCOPED_TRACE(NameOf(method));
    DriveMap drives;
    drives['C' - 'A'] = root.string();
    LinuxFiles creating(drives, method);
    put("data/RUN2.DAT", "old readings");
    put("data/run3.dat", "old readings in lower case");
    EXPECT_TRUE(creating.createFile("C:\\DATA\\RUN1.DAT", "new readings"));
    EXPECT_FALSE(creating.createFile("C:\\DATA\\RUN2.DAT", "new readings"));
    EXPECT_FALSE(creating.createFile("C:\\DATA\\RUN3.DAT", "new readings"));
    EXPECT_EQ(ErrorNumberOf([&] { creating.createFile("C:\\NODIR\\RUN1.DAT", "x"); }), 76);
    EXPECT_EQ(content("data/RUN1.DAT"), "new readings");
    EXPECT_EQ(content("data/RUN2.DAT"), "old readings");
    EXPECT_EQ(content("data/run3.dat"), "old readings in lower case");
    EXPECT_EQ(entries("data"), (std::vector<std::string>{"RUN1.DAT", "RUN2.DAT", "run3.dat"}));
    std::filesystem::remove_all(root / "data");
  }
}

// A file size limit makes the write fail part-way, as a full disk would; in
// a child process, so the limit cannot touch the tests.
TEST_F(LinuxFilesTest, ACreateThatFailsHalfwayLeavesNoFile) {
  for (NewFileMethod method : kMethods) {
    SCOPED_TRACE(NameOf(method));
    put("data/KEEP.DAT", "");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit small{4096, 4096};
      setrlimit(RLIMIT_FSIZE, &small);
      DriveMap drives;
      drives['C' - 'A'] = root.string();
      LinuxFiles creating(drives, method);
      _exit(ErrorNumberOf([&] { creating.createFile("C:\\DATA\\RUN1.DAT", std::string(100000, 'x')); }));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 61);
    EXPECT_EQ(entries("data"), std::vector<std::string>{"KEEP.DAT"});
    std::filesystem::remove_all(root / "data");
  }
}

TEST_F(LinuxFilesTest, WriteProtectedFilesAreRefusedAndLeftAsTheyAre) {
  namespace fs = std::filesystem;
  const struct {
    const char* what;
    fs::perms mode;
  } cases[] = {
      {"read-only", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
      {"no permission at all", fs::perms::none},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put("SETUP.PGM", "the old setup");
    fs::permissions(root / "SETUP.PGM", c.mode);
    EXPECT_EQ(ErrorNumberOf([&] { files.writeFile("C:\\SETUP.PGM", "new"); }), 70);
    EXPECT_EQ(fs::status(root / "SETUP.PGM").permissions(), c.mode);
    fs::permissions(root / "SETUP.PGM", fs::perms::owner_read);
    EXPECT_EQ(content("SETUP.PGM"), "the old setup");
    EXPECT_EQ(entries(""), std::vector<std::string>{"SETUP.PGM"});
    fs::remove(root / "SETUP.PGM");
  }

  fs::create_directories(root / "SETUP.PGM");  // a directory where the file should be
  EXPECT_EQ(ErrorNumberOf([&] { files.writeFile("C:\\SETUP.PGM", "new"); }), 70);
  EXPECT_TRUE(fs::is_directory(root / "SETUP.PGM"));
  EXPECT_EQ(entries(""), std::vector<std::string>{"SETUP.PGM"});
}

TEST_F(LinuxFilesTest, ALinkIsFollowedAndItsTargetReplacedInItsOwnDirectory) {
  namespace fs = std::filesystem;
  put("store/setup.pgm", "old");
  fs::permissions(root / "store/setup.pgm", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink("store/setup.pgm", root / "LINK.PGM");
  fs::create_symlink("LINK.PGM", root / "SETUP.PGM");  // a link to a link
  fs::create_symlink("store/NEW.PGM", root / "NEW.PGM");  // to a file not there yet

  files.writeFile("C:\\SETUP.PGM", "new");
  files.writeFile("C:\\NEW.PGM", "made");
  EXPECT_TRUE(fs::is_symlink(root / "SETUP.PGM"));
  EXPECT_TRUE(fs::is_symlink(root / "LINK.PGM"));
  EXPECT_EQ(content("store/setup.pgm"), "new");
  EXPECT_EQ(fs::status(root / "store/setup.pgm").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(content("store/NEW.PGM"), "made");
  EXPECT_EQ(entries("store"), (std::vector<std::string>{"NEW.PGM", "setup.pgm"}));

  fs::permissions(root / "store/setup.pgm", fs::perms::owner_read);  // the target decides
  EXPECT_EQ(ErrorNumberOf([&] { files.writeFile("C:\\SETUP.PGM", "newer"); }), 70);
  EXPECT_EQ(content("store/setup.pgm"), "new");
}

TEST_F(LinuxFilesTest, LeftoversOfEndedWritesAreRemovedAndThoseOfLivingOnesStay) {
  namespace fs = std::filesystem;
  const pid_t ended = EndedProcess();
  ASSERT_GT(ended, 0);
  put("store/setup.pgm", "setup");
  fs::create_symlink("store/setup.pgm", root / "SETUP.PGM");
  put(temporary(ended, "0"), "cut short");
  put("store/" + temporary(ended, "12"), "cut short beside the link's target");
  put(temporary(getpid(), "3"), "being written by a program that runs");
  put(temporary(ended, "x"), "not a name of ours");
  put("OTHER.TMP", "");
  fs::create_directories(root / temporary(ended, "1"));  // only files are removed

  files.removeLeftovers("C:\\SETUP.PGM");
  std::vector<std::string> staying = {temporary(getpid(), "3"), temporary(ended, "1"), temporary(ended, "x"),
                                      "OTHER.TMP", "SETUP.PGM", "store"};
  std::sort(staying.begin(), staying.end());
  EXPECT_EQ(entries(""), staying);
  EXPECT_EQ(entries("store"), std::vector<std::string>{"setup.pgm"});
  files.removeLeftovers("C:\\NODIR\\X.PGM");  // nothing to sweep: no failure either
}

// The sweep at start-up of the data directory: by the pattern of its files,
// beside the targets of the links among them, and only the temporary files
// of writers that have ended.
TEST_F(LinuxFilesTest, LeftoversInADirectoryAreSweptByThePatternOfItsFiles) {
  namespace fs = std::filesystem;
  const pid_t ended = EndedProcess();
  ASSERT_GT(ended, 0);
  put("data/RUN1.DAT", "a data set");
  put("elsewhere/run1.exp", "an export");
  fs::create_symlink("../elsewhere/run1.exp", root / "data/RUN1.EXP");
  const std::string swept[] = {temporary(ended, "0"), temporary(ended, "7")};
  const std::string kept[] = {
      temporary(getppid(), "0"),          // another program that runs
      ".QMLINK-0" + std::to_string(ended) + "-0.TMP",  // a leading zero
      temporary(ended, "0") + "~",        // not the whole name
      ".qmlink-" + std::to_string(ended) + "-0.tmp",
  };
  for (const auto& name : swept) put("data/" + name, "cut short");
  for (const auto& name : kept) put("data/" + name, "not ours to remove");
  put("elsewhere/" + temporary(ended, "2"), "cut short beside the link's target");

  files.removeLeftovers("C:\\DATA\\*.EXP");
  std::vector<std::string> staying(std::begin(kept), std::end(kept));
  staying.insert(staying.end(), {"RUN1.DAT", "RUN1.EXP"});
  std::sort(staying.begin(), staying.end());
  EXPECT_EQ(entries("data"), staying);
  EXPECT_EQ(entries("elsewhere"), std::vector<std::string>{"run1.exp"});
}

TEST_F(LinuxFilesTest, EveryListedNameOpensTheFileItNames) {
  // Code page 437 shows 0x14 and 0x15 as these symbols, but a name holding
  // the byte does not name them; the Greek beta only resembles its 0xE1.
  const std::vector<std::string> hostNames = {"plain.dat", "caf\xC3\xA9.dat", "\xCE\xA9.dat",
                                              "\xC2\xA7" "1.dat", "\xC2\xB6.dat", "\xCE\xB2.dat"};
  for (const auto& name : hostNames) put("data/" + name, name);
  const auto listed = files.list("C:\\DATA\\*.DAT");
  for (const auto& name : listed) EXPECT_NO_THROW(files.readFile("C:\\DATA\\" + name)) << name;
  EXPECT_EQ(listed, (std::vector<std::string>{"CAF\x82.DAT", "PLAIN.DAT", "\xEA.DAT"}));
  EXPECT_EQ(files.readFile("C:\\DATA\\\xEA.DAT"), "\xCE\xA9.dat");
}

// A name that is not UTF-8 is listed with each byte that begins no character
// as the code page 437 character of that byte, and the name the list shows,
// typed back in capitals, opens it. Where a valid name is the same DOS name
// the list and the open agree on one file: the exact spelling.
TEST_F(LinuxFilesTest, NamesThatAreNotUtf8AreListedByTheirBytesAndOpenByThatName) {
  put("data/BAD\xFF\xFE.DAT", "bad bytes");
  put("data/x\x84.dat", "a stray byte, a small letter in the code page");
  put("data/caf\xC3\xA9.dat", "a valid name with a small letter");
  put("data/TWIN\xC2\xA0.DAT", "the UTF-8 spelling of 0xFF");
  put("data/TWIN\xFF.DAT", "the byte itself");
  EXPECT_EQ(files.list("C:\\DATA\\*.DAT"),
            (std::vector<std::string>{"BAD\xFF\xFE.DAT", "CAF\x82.DAT", "TWIN\xFF.DAT", "X\x84.DAT"}));
  EXPECT_EQ(files.readFile("C:\\DATA\\BAD\xFF\xFE.DAT"), "bad bytes");
  EXPECT_EQ(files.readFile("C:\\DATA\\X\x8E.DAT"), "a stray byte, a small letter in the code page");
  EXPECT_EQ(files.readFile("C:\\DATA\\CAF\x90.DAT"), "a valid name with a small letter");
  EXPECT_EQ(files.readFile("C:\\DATA\\TWIN\xFF.DAT"), "the UTF-8 spelling of 0xFF");
  // The name is taken: a save under it makes no second file beside it.
  EXPECT_TRUE(files.exists("C:\\DATA\\BAD\xFF\xFE.DAT"));
  EXPECT_FALSE(files.createFile("C:\\DATA\\BAD\xFF\xFE.DAT", "new"));
  EXPECT_EQ(entries("data").size(), 5u);
}

TEST_F(LinuxFilesTest, NamesAboveADrivesDirectoryReachNoFile) {
  put("c/DATA/RUN1.DAT", "inside");
  DriveMap drives;
  drives['C' - 'A'] = (root / "c").string();
  LinuxFiles drive(drives);
  for (const char* name : {"C:\\..\\DRVUP.TXT", "C:\\DATA\\..\\..\\UP2.TXT", "C:..\\c\\DATA\\RUN1.DAT"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ErrorNumberOf([&] { drive.writeFile(name, "outside"); }), 76);
    EXPECT_EQ(ErrorNumberOf([&] { drive.readFile(name); }), 76);
  }
  EXPECT_EQ(entries(""), std::vector<std::string>{"c"});
  EXPECT_EQ(drive.readFile("C:\\DATA\\..\\DATA\\RUN1.DAT"), "inside");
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
  EXPECT_EQ(files.listEntries("C:\\DATA\\*.DAT"),
            (std::vector<DirEntry>{{"CAF\x82.DAT", false}, {"OLD.DAT", true}, {"RUN1.DAT", false}, {"RUN2.DAT", false}}));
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

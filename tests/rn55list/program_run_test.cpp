// The built program, run in a directory of its own like a user runs it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "run_program.h"

namespace rn55::test {
namespace {

// Out of order on purpose, with a title before "begin", comments after values and several ways to
// space a line. The text after HISTORY would be a malformed value if it were read. Of the 11
// values five carry the flag 1: 10.2, 99999, 999M, 10.7 and 11.5. kSmallList is the answer to
// exactly this text, so the two change together.
const std::string kSmallFile =
    "Test drawer\n"
    "begin\n"
    "100k    0\n"
    "10.2    1\n"
    "99999   1     # largest in ohms\n"
    "4.99k   0\n"
    "999M    1     # largest of all\n"
    "10.0    0\n"
    "10.5 0\n10.7 1\n11.0 0\n11.3 0\n11.5 1\n"
    "HISTORY\n"
    "2024-01-02 bought 3 of 10.2, this line is not a value\n";

// Sorted by resistance, with a blank line between decades. Six values fill a row, so 11.5 wraps to
// a second one. 4.99k comes out as 4990 and 99999 stays in ohms, while 100k keeps its suffix.
const std::string kSmallList =
    "                            List of RN55 Resistors\n"
    "  Values in ohms (k = 1000, M = 1000000); values in brackets are [In Stock].\n"
    "\n"
    "     10.0       [ 10.2]        10.5       [ 10.7]        11.0         11.3\n"
    "   [ 11.5]\n"
    "\n"
    "     4990\n"
    "\n"
    "   [99999]\n"
    "\n"
    "     100k\n"
    "\n"
    "   [ 999M]\n"
    "\n"
    "11 values, 5 in stock.\n";

// The small list as the printer gets it: one page, its number on the title
// line, CR LF line ends, a form feed at the end.
std::string SmallListPrinted() {
  std::string printed;
  std::size_t from = 0;
  // Text after the last newline would be dropped, so kSmallList has to end with one. Empty lines
  // pass through as a bare CR LF.
  for (std::size_t end; (end = kSmallList.find('\n', from)) != std::string::npos; from = end + 1) {
    std::string line = kSmallList.substr(from, end - from);
    // Pads the title so that "Page 1" ends in column 78: the title takes 50 characters, so 78 - 6
    // - 50 = 22 blanks go between. The subtraction is unsigned, so the title may not be longer
    // than 72 characters.
    if (from == 0) line = line + std::string(78 - 6 - line.size(), ' ') + "Page 1";
    printed += line + "\r\n";
  }
  return printed + "\f";
}

class Rn55list : public ::testing::Test {
 protected:
  // Made anew for each test, as the fixture is, so no test sees another's files.
  ScratchDirectory dir;
};

TEST_F(Rn55list, ListsTheStockFileOnStandardOutput) {
  dir.Write("RN55.DAT", kSmallFile);
  const Outcome run = dir.Run({});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, kSmallList);
  EXPECT_EQ(run.err, "");
}

struct FailedRun {
  const char* name;
  const char* stockFile;  // nullptr: no RN55.DAT; "/": a directory of that name
  const char* message;
};

// The built program is not installed: the message says where a sample was looked for.
const std::string kMissingMessage =
    "rn55list: RN55.DAT: not found in the current directory; no installed sample was found either (looked for " +
    (std::filesystem::path(RN55LIST_PROGRAM).parent_path() / "../share/rn55list/RN55.DAT").lexically_normal().string() +
    ")\n";

TEST_F(Rn55list, AFaultyStockFileStopsItBeforeAnyOutput) {
  const FailedRun cases[] = {
      {"missing", nullptr, kMissingMessage.c_str()},
      {"directory", "/", "rn55list: RN55.DAT: not a plain file\n"},
      {"malformed line", "begin\n10.2 1\n10.5 1\n10.7 x\n",
       "rn55list: RN55.DAT line 4: \"x\" is not a stock flag: 1 is in stock, 0 is not\n"},
      {"too large", "begin\n10.2 1\n1000M 1\n",
       "rn55list: RN55.DAT line 3: \"1000M\" is larger than 999M, the largest value the list shows\n"},
  };
  for (const FailedRun& c : cases) {
    SCOPED_TRACE(c.name);
    // A directory for each case: "missing" needs one without a stock file, and no case may find
    // the file of the one before.
    ScratchDirectory here;
    // The null test comes first because a std::string cannot be made from a null pointer.
    if (c.stockFile && std::string(c.stockFile) == "/") {
      mkdir(here.PathOf("RN55.DAT").c_str(), 0755);
    } else if (c.stockFile) {
      here.Write("RN55.DAT", c.stockFile);
    }
    const Outcome run = here.Run({});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.message);
  }
}

TEST_F(Rn55list, FindsTheStockFileWhateverTheCaseOfItsName) {
  dir.Write("rn55.dat", kSmallFile);
  const Outcome run = dir.Run({});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, kSmallList);

  // Every file here has the same fault, so the message tells which one was read.
  const struct {
    // The case names give the rule of choice. In byte order capitals precede small letters, so
    // RN55.dat comes before Rn55.dat and rn55.dat. The files of a case differ only in case, so the
    // test needs a file system that tells them apart.
    const char* name;
    std::vector<std::string> files;
    const char* message;
  } cases[] = {
      {"the exact name first", {"rn55.dat", "RN55.DAT", "Rn55.Dat"},
       "rn55list: RN55.DAT line 2: \"x\" is not a stock flag: 1 is in stock, 0 is not\n"},
      {"else the first in byte order", {"rn55.dat", "Rn55.dat", "RN55.dat"},
       "rn55list: RN55.dat line 2: \"x\" is not a stock flag: 1 is in stock, 0 is not\n"},
      {"only the whole name", {"RN55.DAT.BAK", "RN55", "xrn55.dat"}, kMissingMessage.c_str()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory here;
    for (const std::string& file : c.files) here.Write(file, "begin\n10.0 x\n");
    const Outcome faulty = here.Run({});
    EXPECT_EQ(faulty.status, 1);
    EXPECT_EQ(faulty.out, "");
    EXPECT_EQ(faulty.err, c.message);
  }
}

TEST_F(Rn55list, AnUnreadableStockFileIsNamed) {
  // Mode 0 does not keep root from opening the file, so the run would succeed there.
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  dir.Write("RN55.DAT", kSmallFile, 0);
  const Outcome run = dir.Run({});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "rn55list: RN55.DAT: cannot open: Permission denied\n");
}

TEST_F(Rn55list, AFailedWriteIsReported) {
  dir.Write("RN55.DAT", kSmallFile);
  // Every write to /dev/full fails with "No space left on device", which stands for a full disk.
  const Outcome run = dir.Run({}, {}, "/dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "rn55list: cannot write the list: No space left on device\n");
}

TEST_F(Rn55list, AnyArgumentButPrinterIsAUsageError) {
  // A good stock file is in place, so status 2 can only come from the arguments.
  dir.Write("RN55.DAT", kSmallFile);
  // The first list spells out its type because the braced lists after it give the loop nothing to
  // deduce one from. The cases are the word in small letters, the word given twice and an unknown
  // option.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"printer"}, {"PRINTER", "PRINTER"}, {"-x"}}) {
    SCOPED_TRACE(arguments.front());
    const Outcome run = dir.Run(arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("usage: rn55list [PRINTER]"), std::string::npos) << run.err;
  }
}

// Help and the version need no stock file.
TEST_F(Rn55list, HelpAndVersionAnswerOnStandardOutput) {
  const struct {
    const char* argument;
    std::string firstLine;
  } cases[] = {
      {"-h", "usage: rn55list [PRINTER]"},
      {"--help", "usage: rn55list [PRINTER]"},
      {"--version", std::string("rn55list ") + RN55LIST_VERSION},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.argument);
    const Outcome run = dir.Run({c.argument});
    EXPECT_EQ(run.status, 0) << run.err;
    // Only the first line is compared; without a newline find gives npos and substr takes the
    // whole output.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine) << run.out;
    EXPECT_EQ(run.err, "");
  }
}

TEST_F(Rn55list, PrinterSendsPagesToTheDeviceOrCommand) {
  dir.Write("RN55.DAT", kSmallFile);
  // A stand-in for lp, found on PATH as lp would be.
  mkdir(dir.PathOf("bin").c_str(), 0755);
  // Writes to a relative name, which lands in the scratch directory because the program runs
  // there. Mode 0755 lets it be started as a command.
  dir.Write("bin/lp", "#!/bin/sh\ncat > printed.prn\n", 0755);
  const std::map<std::string, std::string> settings[] = {
      {{"PATH", dir.PathOf("bin") + ":" + getenv("PATH")}},
      {{"RN55_PRINTER", dir.PathOf("printed.prn")}},
      {{"RN55_PRINTER", "|dd of=printed.prn status=none"}},
  };
  for (const auto& setting : settings) {
    SCOPED_TRACE(setting.begin()->second);
    // Emptied before each run, so that pages left by the previous setting cannot pass for this
    // one's.
    dir.Write("printed.prn", "");
    const Outcome run = dir.Run({"PRINTER"}, setting);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(dir.Read("printed.prn"), SmallListPrinted());
  }
}

TEST_F(Rn55list, APrinterThatFailsIsReported) {
  dir.Write("RN55.DAT", kSmallFile);
  // "false" ends without reading the list, yet the message must give its exit status, not a failed
  // write. A command that cannot be started has a message of its own. A name without a slash and a
  // "|" followed only by blanks are refused as settings.
  const struct {
    const char* setting;
    const char* message;
  } cases[] = {
      {"/nonexistent/lp0", "rn55list: printer /nonexistent/lp0: cannot open: No such file or directory\n"},
      {"|false", "rn55list: print command false: it failed (exit status 1)\n"},
      {"|rn55list-no-such-command",
       "rn55list: print command rn55list-no-such-command: cannot start: No such file or directory\n"},
      {"lp0", "rn55list: RN55_PRINTER=lp0: name a device with a path starting with / or a command after |\n"},
      {"|  ", "rn55list: RN55_PRINTER=|  : name a device with a path starting with / or a command after |\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    // A PATH of system directories only, so that "not found" cannot be "not allowed".
    const Outcome run = dir.Run({"PRINTER"}, {{"RN55_PRINTER", c.setting}, {"PATH", "/usr/bin:/bin"}});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.message);
  }
}

// An installation anywhere: the missing file's message names the installed sample to copy.
TEST(Rn55listInstalled, AMissingStockFileNamesTheInstalledSample) {
  // Two directories, so that the sample lies outside the one the program runs in.
  ScratchDirectory prefix, here;
  std::filesystem::create_directories(prefix.PathOf("bin"));
  std::filesystem::create_directories(prefix.PathOf("share/rn55list"));
  std::filesystem::copy_file(RN55LIST_PROGRAM, prefix.PathOf("bin/rn55list"));
  // A valid stock file, yet the run must still fail: the sample is only named, never listed in
  // place of the user's own file.
  prefix.Write("share/rn55list/RN55.DAT", kSmallFile);
  // The last argument runs the copy under the prefix instead of the built program; the sample is
  // looked for relative to the program's own place.
  const Outcome run = here.Run({}, {}, "", prefix.PathOf("bin/rn55list"));
  EXPECT_EQ(run.status, 1);
  // The message gives the path with links resolved, so a temporary directory reached through a
  // link would not match as it stands.
  const std::string realPrefix = std::filesystem::canonical(prefix.path()).string();
  EXPECT_EQ(run.err, "rn55list: RN55.DAT: not found in the current directory; a sample is installed as " +
                         realPrefix + "/share/rn55list/RN55.DAT: copy it here\n");
}

}  // namespace
}  // namespace rn55::test

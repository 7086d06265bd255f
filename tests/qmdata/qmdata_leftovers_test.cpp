// What a killed qmdata left: its temporary file in the directory it wrote to,
// removed by the next qmdata that writes there, while a running writer's stays.
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/linux/temporary_files.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSample = fs::path(QMDATA_TEST_DIR) / "../../tools/qm7sim/samples/ONEBYTE.DAT";

struct QmdataLeftovers : ::testing::Test {
  QmdataLeftovers() {
    std::string pattern = (fs::temp_directory_path() / "qmdata-leftovers-XXXXXX").string();
    // mkdtemp creates the directory and writes its unique suffix over the XXXXXX in place, so it
    // needs the string's own mutable buffer.
    dir = mkdtemp(pattern.data());
    fs::create_directory(dir / "out");
  }
  ~QmdataLeftovers() override { fs::remove_all(dir); }

  // Runs qmdata through the shell and returns its exit status. Its error output goes to err beside
  // out, so it never shows up in a listing of out.
  int qmdata(const std::string& args) const {
    const std::string command = std::string(QMDATA_BINARY) + " " + args + " --setup " + QM_INSTALL_DIR +
                                " >/dev/null 2>" + (dir / "err").string() + " </dev/null";
    return WEXITSTATUS(std::system(command.c_str()));
  }
  void plant(const fs::path& path) const { std::ofstream(path, std::ios::binary) << "half a file"; }
  std::vector<std::string> names(const fs::path& d) const {
    std::vector<std::string> all;
    for (const auto& entry : fs::directory_iterator(d)) all.push_back(entry.path().filename().string());
    // Directory iteration has no fixed order, so sorting makes the result comparable with ==.
    std::sort(all.begin(), all.end());
    return all;
  }

  fs::path dir;
};

// Gives the process ID of a child that has exited and been reaped, so not even a zombie holds it;
// -1 if fork fails. _exit keeps the child from running the test program's exit handlers or
// flushing its copied buffers.
pid_t EndedProcess() {
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  if (ended > 0) waitpid(ended, nullptr, 0);
  return ended;
}

TEST_F(QmdataLeftovers, TheNextWriterSweepsThoseOfEndedRunsOnly) {
  ASSERT_TRUE(fs::exists(kSample)) << kSample;
  const pid_t ended = EndedProcess();
  ASSERT_GT(ended, 0);
  const std::string leftover = qm::host::TemporaryName(ended, 0);
  const std::string running = qm::host::TemporaryName(getpid(), 0);  // this test runs
  plant(dir / "out" / leftover);
  plant(dir / "out" / running);
  // It has the same name as the file to be swept from out, so only the directory differs.
  plant(dir / leftover);  // a directory qmdata does not write to

  ASSERT_EQ(qmdata("csv " + kSample.string() + " -o " + (dir / "out" / "x.csv").string()), 0);
  std::vector<std::string> staying = {running, "x.csv"};
  // Matches the order names() returns, wherever the temporary name sorts against x.csv.
  std::sort(staying.begin(), staying.end());
  EXPECT_EQ(names(dir / "out"), staying);
  EXPECT_TRUE(fs::exists(dir / leftover));
}

}  // namespace

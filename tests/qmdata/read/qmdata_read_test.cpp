// qmdata read against the instrument simulator on a pseudo-terminal: the
// written data file holds what the simulator sent, and a transfer that stops
// leaves no file behind.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/data_file.h"
#include "harness/child_process.h"
#include "harness/item_file.h"
#include "harness/pty.h"
#include "harness/work_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct CommandRun {
  int status = -1;
  std::string out, err;
};

std::vector<fs::path> DataFilesIn(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".DAT") found.push_back(e.path());
  return found;
}

qm::DataSet Parsed(const fs::path& file) {
  qm::DataSet d;
  qm::ParseDataFile(e2e::readFile(file), d, file.filename().string());
  return d;
}

class QmdataRead : public ::testing::Test {
 protected:
  QmdataRead() {
    // COM2 of the working directory's device map is the simulator's link.
    std::ofstream(dir / "QMLINK.CFG") << "COM2=" << link() << "\n";
    fs::create_directories(dir / "out");
  }

  // The simulator for one exchange; waits for the line that says it is ready.
  void startSimulator(std::vector<std::string> args) {
    args.insert(args.begin(), {"--link", link(), "--settle", "0", "--once"});
    terminal_ = std::make_unique<e2e::Pty>(25, 200);
    sim_ = std::make_unique<e2e::ChildProcess>(
        e2e::ProcessSpec{QM7SIM_PATH, args, dir.path(), e2e::baseEnvironment(dir.path()), terminal_->slave()});
    terminal_->closeSlave();
    const auto deadline = Clock::now() + 5s;
    while (output_.find("instrument on /dev/pts/") == std::string::npos)
      ASSERT_TRUE(Clock::now() < deadline && terminal_->read(output_, 100ms)) << "qm7sim: " << output_;
  }

  CommandRun qmdata(const std::string& args) const {
    const std::string command = "timeout 60 " + std::string(QMDATA_BINARY) + " read --setup " + dir.path().string() +
                                " " + args + " >" + (dir / "stdout").string() + " 2>" + (dir / "stderr").string() +
                                " </dev/null";
    CommandRun r;
    r.status = WEXITSTATUS(std::system(command.c_str()));
    r.out = e2e::readFile(dir / "stdout");
    r.err = e2e::readFile(dir / "stderr");
    return r;
  }

  std::string link() const { return (dir / "link").string(); }
  std::string sample(const char* name) const { return std::string(QM7SIM_SAMPLES) + "/" + name; }

  e2e::WorkDir dir{true};
  std::string output_;

 private:
  std::unique_ptr<e2e::Pty> terminal_;
  std::unique_ptr<e2e::ChildProcess> sim_;
};

TEST_F(QmdataRead, TheFileInTheDirectoryHoldsTheBlockAndReadingsTheInstrumentSent) {
  startSimulator({"--file", sample("TWOBYTE.DAT")});
  const CommandRun r = qmdata("--port COM2 -o " + (dir / "out").string() + " --site NORTH --point \"ROOM 2\"");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Start the transfer on the instrument now"), std::string::npos) << r.err;

  const auto files = DataFilesIn(dir / "out");
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  const qm::DataSet written = Parsed(files[0]);
  const qm::DataSet sent = Parsed(sample("TWOBYTE.DAT"));
  EXPECT_EQ(written.configBlock, sent.configBlock);
  EXPECT_EQ(written.readings, sent.readings);
  EXPECT_EQ(written.idText1, "NORTH");
  EXPECT_EQ(written.idText2, "ROOM 2");
  // MMDDhhmm.DAT of the transfer's date and time.
  const std::string& date = written.transferDate;
  const std::string& time = written.transferTime;
  ASSERT_EQ(date.size(), 10u);
  ASSERT_EQ(time.size(), 8u);
  EXPECT_EQ(name, date.substr(0, 2) + date.substr(3, 2) + time.substr(0, 2) + time.substr(3, 2) + ".DAT");
}

TEST_F(QmdataRead, AStoppedInstrumentIsStatusOneNamingThePortAndLeavesNoFile) {
  startSimulator({"--count", "100", "--stop-after", "50"});
  const CommandRun r = qmdata("--port COM2 -o " + (dir / "out").string() + " --quiet");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("COM2 = " + link() + ": the instrument stopped after byte 50 of 134"), std::string::npos)
      << r.err;
  EXPECT_TRUE(DataFilesIn(dir / "out").empty());
}

TEST_F(QmdataRead, ATakenNameIsKeptWithoutForce) {
  startSimulator({"--count", "10"});
  std::ofstream(dir / "out" / "KEEP.DAT") << "mine";
  const CommandRun r = qmdata("--port " + link() + " -o " + (dir / "out" / "KEEP.DAT").string());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("exists already"), std::string::npos) << r.err;
  EXPECT_EQ(e2e::readFile(dir / "out" / "KEEP.DAT"), "mine");
}

}  // namespace

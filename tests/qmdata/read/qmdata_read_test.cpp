// qmdata read against the instrument simulator on a pseudo-terminal: the
// written data file holds what the simulator sent, and a transfer that stops
// leaves no file behind.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/item_file.h"
#include "instrument_fixture.h"

namespace qmtest {
namespace {

// Looks only at the directory's direct entries, and the extension must match in upper case. The
// order is whatever the iteration gives, so callers rely on the count, not on the position.
std::vector<fs::path> DataFilesIn(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().extension() == ".DAT") found.push_back(e.path());
  return found;
}

using QmdataRead = ReadTest;

TEST_F(QmdataRead, TheFileInTheDirectoryHoldsTheBlockAndReadingsTheInstrumentSent) {
  startSimulator({"--file", Sample("TWOBYTE.DAT")});
  const CommandRun r = qmdataRead({"--port", "COM2", "-o", out(), "--site", "NORTH", "--point", "ROOM 2"});
  ASSERT_EQ(r.status.code, 0) << r.status.describe() << "\n" << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("Start the transfer on the instrument now"), std::string::npos) << r.err;

  const auto files = DataFilesIn(out());
  // Must stop the test on failure, since files[0] is read next.
  ASSERT_EQ(files.size(), 1u);
  const std::string name = files[0].filename().string();
  const qm::DataSet written = Parsed(files[0]);
  const qm::DataSet sent = Parsed(Sample("TWOBYTE.DAT"));
  // The id texts are not compared with the sample: they come from --site and --point, so they are
  // checked against those arguments below.
  EXPECT_EQ(written.configBlock, sent.configBlock);
  EXPECT_EQ(written.readings, sent.readings);
  EXPECT_EQ(written.idText1, "NORTH");
  EXPECT_EQ(written.idText2, "ROOM 2");
  // MMDDhhmm.DAT of the transfer's date and time.
  const std::string& date = written.transferDate;
  const std::string& time = written.transferTime;
  // substr throws when it starts past the end, so the lengths are settled before the name is put
  // together.
  ASSERT_EQ(date.size(), 10u);
  ASSERT_EQ(time.size(), 8u);
  // The separators at index 2 are skipped: a date 03-15-2024 with a time 14:05:09 would give
  // 03151405.DAT.
  EXPECT_EQ(name, date.substr(0, 2) + date.substr(3, 2) + time.substr(0, 2) + time.substr(3, 2) + ".DAT");
}

TEST_F(QmdataRead, AStoppedInstrumentIsStatusOneNamingThePortAndLeavesNoFile) {
  startSimulator({"--count", "100", "--stop-after", "50"});
  const CommandRun r = qmdataRead({"--port", "COM2", "-o", out(), "--quiet"});
  EXPECT_EQ(r.status.code, 1) << r.status.describe();
  // 134 is the length of the whole transfer for --count 100, so the two numbers change together.
  EXPECT_NE(r.err.find("COM2 = " + link() + ": the instrument stopped after byte 50 of 134"), std::string::npos)
      << r.err;
  EXPECT_TRUE(DataFilesIn(out()).empty());
}

TEST_F(QmdataRead, ATakenNameIsKeptWithoutForce) {
  startSimulator({"--count", "10"});
  // The temporary stream closes at the end of this statement, so the bytes are in the file before
  // qmdata runs.
  std::ofstream(dir / "out" / "KEEP.DAT") << "mine";
  const CommandRun r = qmdataRead({"--port", link(), "-o", out() + "/KEEP.DAT"});
  EXPECT_EQ(r.status.code, 1) << r.status.describe();
  EXPECT_NE(r.err.find("exists already"), std::string::npos) << r.err;
  EXPECT_EQ(e2e::readFile(dir / "out" / "KEEP.DAT"), "mine");
}

}  // namespace
}  // namespace qmtest

// qmdata read writes the data file qmlink's save writes: the same data set
// from the simulator read both ways, with the same setup, gives the same
// file but for the transfer's date and time.
#include <chrono>
#include <filesystem>
#include <regex>

#include "harness/child_process.h"
#include "qmlink/data_set_test.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

using QmdataReadVsSave = DataSetTest;

constexpr int kPromptRow = 10;

TEST_F(QmdataReadVsSave, ReadGivesTheFileTheSaveGivesButForTheTransferDateAndTime) {
  ASSERT_TRUE(startSimulator({"--file", sample("ONEBYTE.DAT")}));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(wakeUp("1"));
  readThroughToDataOutputMenu(2);
  s.type("1");
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 149));
  s.type("SAVED");
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(73));
  session.reset();
  simulator.reset();

  // A fresh simulator with the same sample, COM1 of the same working directory.
  ASSERT_TRUE(startSimulator({"--file", sample("ONEBYTE.DAT")}));
  ChildProcess read(ProcessSpec{"/bin/sh",
                                {"-c", "e=$1; shift; exec \"$@\" 2>\"$e\" </dev/null", "sh",
                                 (work / "qmdata.err").string(), QMDATA_BINARY, "read", "--setup", work.path().string(),
                                 "--port", "COM1", "-o", (work / "DATA" / "READ.DAT").string(), "--quiet"},
                                work.path(),
                                baseEnvironment(work.path())});
  const auto status = read.wait(30s);
  ASSERT_TRUE(status) << "qmdata read still running";
  ASSERT_EQ(status->code, 0) << status->describe() << "\n" << work.read("qmdata.err");

  const auto saved = crlfLines(work.read("DATA/SAVED.DAT"));
  const auto readLines = crlfLines(work.read("DATA/READ.DAT"));
  ASSERT_EQ(readLines.size(), saved.size());
  ASSERT_GE(saved.size(), 2u);
  // Lines 1 and 2: the transfer's date and time, each in its own moment.
  EXPECT_TRUE(std::regex_match(readLines[0], std::regex(R"("\d\d-\d\d-\d{4}")"))) << readLines[0];
  EXPECT_TRUE(std::regex_match(readLines[1], std::regex(R"("\d\d:\d\d:\d\d")"))) << readLines[1];
  for (size_t i = 2; i < saved.size(); ++i) EXPECT_EQ(readLines[i], saved[i]) << "line " << i + 1;
  // Byte for byte the rest: the line ends too.
  const std::string savedText = work.read("DATA/SAVED.DAT"), readText = work.read("DATA/READ.DAT");
  EXPECT_EQ(readText.substr(readText.find("\r\n", readText.find("\r\n") + 2)),
            savedText.substr(savedText.find("\r\n", savedText.find("\r\n") + 2)));
}

}  // namespace
}  // namespace e2e

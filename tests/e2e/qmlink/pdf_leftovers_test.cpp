// A program killed while its printer run into pdf:REPORTS is open leaves the
// run's temporary file; the next start removes it, and leaves the one of a
// program that still runs.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "qmlink/analysis_test.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

std::string temporaryOf(int pid) { return ".QMLINK-" + std::to_string(pid) + "-0.TMP"; }

std::vector<std::string> names(const fs::path& dir) {
  std::vector<std::string> all;
  for (const auto& entry : fs::directory_iterator(dir)) all.push_back(entry.path().filename().string());
  std::sort(all.begin(), all.end());
  return all;
}

class PdfLeftoversTest : public AnalysisTest {};

TEST_F(PdfLeftoversTest, TheStartAfterAKillDuringARunRemovesItsTemporaryFile) {
  KnownDataSet d;
  for (int i = 0; i < 30; ++i) d.readings.push_back(20 + i);
  loadDataSet("KILLED", d);
  ASSERT_FALSE(HasFatalFailure());

  // The shipped LPT1 is pdf:REPORTS: a run with the configuration report in it.
  session->type("2");
  ASSERT_TRUE(waitForMessageAt(kMiddleRow, 228));  // condensed type?
  session->type("n");
  ASSERT_TRUE(waitForMessageAt(kBottomRow, 5));
  session->press(Key::Enter);
  ASSERT_TRUE(waitForMenu(85));
  session->type("1");
  ASSERT_TRUE(waitForMenu(85));

  const int killed = session->pid();
  ASSERT_EQ(::kill(killed, SIGKILL), 0);
  ASSERT_TRUE(session->waitForExit());
  ASSERT_EQ(names(work / "REPORTS"), std::vector<std::string>{temporaryOf(killed)}) << "the run's file, unnamed";

  const std::string running = temporaryOf(getpid());  // this test runs
  work.write("REPORTS/" + running, "a run being printed");
  start();
  ASSERT_TRUE(startToMainMenu());
  EXPECT_EQ(names(work / "REPORTS"), std::vector<std::string>{running});
}

}  // namespace
}  // namespace e2e

// Data files: saving what the instrument sent, loading by name and from the
// list, a taken name, a missing file and a damaged one.
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "harness/item_file.h"
#include "qmlink/data_set_test.h"

namespace e2e {
namespace {

using DataFileTest = DataSetTest;

constexpr int kPromptRow = 10, kBottomRow = 25;
constexpr int kHeaderLines = 39;  // 5 texts and the 34 block values

// The text of a data file from line 6 on: the block and the readings.
std::string blockAndReadings(const std::string& content) {
  size_t at = 0;
  for (int line = 0; line < 5 && at != std::string::npos; ++line) {
    at = content.find("\r\n", at);
    if (at != std::string::npos) at += 2;
  }
  return at == std::string::npos ? "" : content.substr(at);
}

// A data file as an old DOS disk may hold it: LF line ends and a Ctrl-Z at
// the end, after the last line end or in its place.
std::string dosDiskCopy(std::string content, bool lastLineEnded) {
  content = std::regex_replace(content, std::regex("\r\n"), "\n");
  if (!lastLineEnded) content.pop_back();
  return content + '\x1a';
}

std::vector<std::string> dataDirectory(const WorkDir& work) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(work / "DATA"))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DataFileTest, SavesTheBlockAndTheReadingsAsTheInstrumentSentThem) {
  const struct {
    const char* file;
    const char* typed;
    const char* saved;
    int readings;
  } instruments[] = {{"ONEBYTE.DAT", "one", "DATA/ONE.DAT", 200}, {"TWOBYTE.DAT", "TWO", "DATA/TWO.DAT", 500}};
  for (const auto& instrument : instruments) {
    SCOPED_TRACE(instrument.file);
    ASSERT_TRUE(startSimulator({"--file", sample(instrument.file)}));
    auto& s = start();
    ASSERT_TRUE(startToMainMenu());
    ASSERT_TRUE(wakeUp("1"));
    readThroughToDataOutputMenu(2);
    s.type("1");
    ASSERT_TRUE(waitForMessageAt(kPromptRow, 149));
    EXPECT_EQ(textAt(kBottomRow - 3, 1, msg(124)), msg(124));
    s.type(instrument.typed);
    s.press(Key::Enter);
    ASSERT_TRUE(waitForMenu(73));

    const std::string saved = instrument.saved;
    ASSERT_TRUE(work.exists(saved)) << saved;
    const std::string content = work.read(saved);
    EXPECT_EQ(blockAndReadings(content), blockAndReadings(sampleContent(instrument.file)));
    const auto lines = crlfLines(content);
    EXPECT_EQ(lines.size(), static_cast<size_t>(kHeaderLines + instrument.readings));
    EXPECT_TRUE(content.ends_with("\r\n"));
    EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), std::count(content.begin(), content.end(), '\r'));
    ASSERT_GE(lines.size(), 5u);
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(R"("\d\d-\d\d-\d{4}")"))) << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(R"("\d\d:\d\d:\d\d")"))) << lines[1];
    EXPECT_EQ(lines[2], "\"" + work.item("SETUP.PGM", 24) + "\"");  // identification text 1's default

    session.reset();
    simulator.reset();
    work.remove("qm7sim.report");
  }
}

// A file copied from a DOS disk (lower-case host name, LF line ends, Ctrl-Z)
// loads by name and from the list; a name with no file leaves the data set
// in memory as it was.
TEST_F(DataFileTest, LoadsOldDosFilesByNameAndFromTheList) {
  work.write("DATA/old.dat", dosDiskCopy(sampleContent("ONEBYTE.DAT"), true));
  work.write("DATA/older.dat", dosDiskCopy(sampleContent("TWOBYTE.DAT"), false));
  for (const char* file : {"KIND49.DAT", "ONEBYTE.DAT", "TWOBYTE.DAT"})
    work.write(std::string("DATA/") + file, sampleContent(file));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  std::vector<std::string> report;
  const auto shownName = [&] { return labelValue(report, 0); };
  const auto shownCount = [&] { return labelValue(report, 11); };

  ASSERT_TRUE(loadByName("old"));
  ASSERT_TRUE(configurationReportOnScreen(report));
  EXPECT_EQ(shownName(), "OLD");
  EXPECT_EQ(shownCount(), " 200");
  s.type("9");
  ASSERT_TRUE(waitForMainMenu());

  s.type("3");
  ASSERT_TRUE(waitForMessageAt(kBottomRow, 5));
  EXPECT_EQ(textAt(kBottomRow, 1, msg(5) + msg(131)), msg(5) + msg(131));
  std::vector<int> perRow;
  const auto entries = listedEntries(1, 2, perRow);
  EXPECT_EQ(entries, (std::vector<std::string>{"KIND49  .DAT      ", "OLD     .DAT      ", "OLDER   .DAT      ",
                                               "ONEBYTE .DAT      ", "TWOBYTE .DAT      "}));
  EXPECT_EQ(perRow, (std::vector<int>{4, 1}));
  const std::string shownFree = bytesFreeShown(3);
  ASSERT_FALSE(shownFree.empty()) << s.screenDump();
  struct statvfs disk {};
  ASSERT_EQ(statvfs((work / "DATA").c_str(), &disk), 0);
  const double free = static_cast<double>(disk.f_bavail) * static_cast<double>(disk.f_frsize);
  EXPECT_NEAR(std::stod(shownFree), free, std::max(0.05 * free, 64.0 * 1024 * 1024));  // others write meanwhile
  s.type("older");
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(73));
  ASSERT_TRUE(configurationReportOnScreen(report));
  EXPECT_EQ(shownName(), "OLDER");
  EXPECT_EQ(shownCount(), " 500");
  s.type("9");
  ASSERT_TRUE(waitForMainMenu());

  s.type("2");
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 149));
  s.type("nosuch");
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMainMenu());
  EXPECT_EQ(textAt(1, 1, msg(49) + " DATA\\NOSUCH.DAT"), msg(49) + " DATA\\NOSUCH.DAT");
  s.type("6");
  ASSERT_TRUE(waitForMenu(73));
  ASSERT_TRUE(configurationReportOnScreen(report));
  EXPECT_EQ(shownName(), "OLDER");
}

// A taken name is never written over: the operator is asked for another one
// (even a name that differs from the file's only in case), and an empty
// answer abandons the save.
TEST_F(DataFileTest, SavingUnderATakenNameAsksForAnother) {
  const std::string kept = sampleContent("TWOBYTE.DAT");
  work.write("DATA/keep.dat", kept);
  work.write("DATA/ONEBYTE.DAT", sampleContent("ONEBYTE.DAT"));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(loadByName("ONEBYTE"));

  const auto askedAgain = [&](int beepsBefore) -> ::testing::AssertionResult {
    if (auto rang = waitForBeeps(beepsBefore + 1); !rang) return rang;
    if (auto shown = waitForMessageAt(kPromptRow, 126); !shown) return shown;
    if (textAt(kBottomRow, 1, msg(5) + msg(131)) != msg(5) + msg(131))
      return ::testing::AssertionFailure() << "no list prompt\n" << s.screenDump();
    return ::testing::AssertionSuccess();
  };
  s.type("1");
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 149));
  s.type("KEEP");
  s.press(Key::Enter);
  ASSERT_TRUE(askedAgain(0));
  s.type("keep");
  s.press(Key::Enter);
  ASSERT_TRUE(askedAgain(1));
  s.type("fresh");
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(73));
  // The data set came from a file: saved again it is the same file.
  EXPECT_EQ(work.read("DATA/FRESH.DAT"), sampleContent("ONEBYTE.DAT"));

  s.type("1");
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 149));
  s.type("keep");
  s.press(Key::Enter);
  ASSERT_TRUE(askedAgain(2));
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMainMenu());
  EXPECT_EQ(work.read("DATA/keep.dat"), kept);
  EXPECT_EQ(dataDirectory(work), (std::vector<std::string>{"FRESH.DAT", "ONEBYTE.DAT", "keep.dat"}));
}

// A file whose block announces more readings than it holds: the input-past-end
// error in the general report, and the data set in memory stays.
TEST_F(DataFileTest, AShortFileEndsInInputPastEndAndKeepsTheDataSet) {
  const std::string whole = sampleContent("ONEBYTE.DAT");
  work.write("DATA/ONEBYTE.DAT", whole);
  const std::string lastReading = whole.substr(whole.rfind("\r\n", whole.size() - 3) + 2);
  work.write("DATA/SHORT.DAT", whole.substr(0, whole.size() - lastReading.size()));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(loadByName("ONEBYTE"));
  s.type("4");
  ASSERT_TRUE(waitForMainMenu());

  s.type("2");
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 149));
  s.type("SHORT");
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMainMenu());
  const std::string report = msg(58) + " 62 " + msg(59);
  EXPECT_EQ(textAt(1, 1, report), report);
  EXPECT_EQ(textAt(2, 1, msg(63)), msg(63));

  s.type("6");
  ASSERT_TRUE(waitForMenu(73));
  std::vector<std::string> shown;
  ASSERT_TRUE(configurationReportOnScreen(shown));
  EXPECT_EQ(labelValue(shown, 0), "ONEBYTE");
  EXPECT_EQ(labelValue(shown, 11), " 200");
}

// A host name that is not UTF-8 is in the list, each byte that begins no
// character shown as its code page 437 character, and the name typed back as
// the list shows it loads that file.
TEST_F(DataFileTest, ANameThatIsNotUtf8IsListedAndLoadsByWhatTheListShows) {
  work.write("DATA/BAD\xFF\xFE.DAT", sampleContent("ONEBYTE.DAT"));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  s.type("3");
  ASSERT_TRUE(waitForMessageAt(kBottomRow, 5));
  const std::string shown = "BAD\u00A0\u25A0   .DAT";  // 0xFF a blank, 0xFE a square
  EXPECT_EQ(s.row(1).substr(0, shown.size()), shown) << s.screenDump();
  s.type("bad\u00A0\u25A0");
  s.press(Key::Enter);
  ASSERT_TRUE(waitForMenu(73));
  std::vector<std::string> report;
  ASSERT_TRUE(configurationReportOnScreen(report));
  EXPECT_EQ(labelValue(report, 0), "BAD\u00A0\u25A0");
  EXPECT_EQ(labelValue(report, 11), " 200");
}

// A save cut short by the end of its program leaves its temporary file in the
// data directory: the next start removes it, and leaves the one of a program
// that still runs.
TEST_F(DataFileTest, TheStartRemovesWhatEndedSavesLeftInTheDataDirectory) {
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  waitpid(ended, nullptr, 0);
  const std::string cutShort = "DATA/.QMLINK-" + std::to_string(ended) + "-0.TMP";
  const std::string running = "DATA/.QMLINK-" + std::to_string(getpid()) + "-0.TMP";
  work.write(cutShort, "half a data set");
  work.write(running, "a data set being written");
  start();
  ASSERT_TRUE(startToMainMenu());
  EXPECT_FALSE(work.exists(cutShort));
  EXPECT_TRUE(work.exists(running));
}

}  // namespace
}  // namespace e2e

// The setup menu in the real program: every installed language and back,
// leaving without a change, a new serial port used by the next read, the
// export of a stored data set, and a data drive that has no disk.
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "harness/item_file.h"
#include "qmlink/data_set_test.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

constexpr int kTitleRow = 6, kPromptRow = 10, kBottomRow = 25;
constexpr int kLanguageFileItem = 17, kDataPathItem = 19;

// The keys that choose a language on the language screen, by its code. A
// second key is read only after the first: it is typed a moment later.
const std::map<std::string, std::vector<std::string>> kLanguageKeys = {
    {"ENG", {"e", "n"}}, {"FRN", {"f"}}, {"DEU", {"d"}}, {"SWD", {"s"}}, {"SPN", {"e", "s"}},
    {"ITL", {"i"}},      {"NED", {"n"}}, {"MAG", {"m"}}, {"POL", {"p"}},
};

class SetupMenuTest : public DataSetTest {
 protected:
  // Waits until the setup menu is drawn in the language of `texts` and waits for its key.
  ::testing::AssertionResult waitForSetupMenu(const LanguageFile& texts) {
    auto drawn = session->waitUntil("the setup menu titled \"" + texts(31) + "\"", [&] {
      return session->columnOf(kTitleRow, texts(31)) > 0 && textAt(kBottomRow, 1, texts(12)) == texts(12);
    });
    if (!drawn) return drawn;
    return session->settle();
  }

  // From the setup menu in the language of `from`: item 7 and the keys of `code`.
  ::testing::AssertionResult chooseLanguage(const LanguageFile& from, const std::string& code) {
    session->type("7");
    auto listed = session->waitUntil("the language list", [&] {
      return session->columnOf(7, "English") == 29 && session->columnOf(23, "Polska") == 29 &&
             textAt(kBottomRow, 1, from(170)) == from(170);
    });
    if (!listed) return listed;
    if (auto settled = session->settle(); !settled) return settled;
    const auto keys = kLanguageKeys.find(code);
    if (keys == kLanguageKeys.end()) return ::testing::AssertionFailure() << "no keys for the language " << code;
    for (const std::string& key : keys->second) {
      session->type(key);
      session->pass(500ms);  // the second key is waited for after the first, type-ahead dropped
    }
    return ::testing::AssertionSuccess();
  }

  // The language files of the installation, English first.
  static std::vector<std::string> languageFiles() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(QM_INSTALL_DIR)) {
      const std::string name = entry.path().filename().string();
      if (name.starts_with("QM7") && name.ends_with(".TXT") && name != "QM7ENG.TXT") names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    names.insert(names.begin(), "QM7ENG.TXT");
    return names;
  }

  static LanguageFile texts(const std::string& file) { return LanguageFile(fs::path(QM_INSTALL_DIR) / file); }
};

TEST_F(SetupMenuTest, EveryInstalledLanguageAndBackToEnglish) {
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  s.type("5");
  const LanguageFile english = texts("QM7ENG.TXT");
  ASSERT_TRUE(waitForSetupMenu(english));

  LanguageFile current = english;
  for (const std::string& file : languageFiles()) {
    SCOPED_TRACE(file);
    ASSERT_TRUE(chooseLanguage(current, file.substr(3, 3)));
    current = texts(file);
    ASSERT_TRUE(waitForSetupMenu(current));
    EXPECT_EQ(work.item("SETUP.PGM", kLanguageFileItem), "QM7ENG.TXT");  // written only on leaving
  }

  // Leaving writes the language in use, the next menu is drawn in it.
  s.type("9");
  ASSERT_TRUE(s.waitUntil("the main menu", [&] { return s.columnOf(kTitleRow, current(23)) > 0; }));
  EXPECT_EQ(work.item("SETUP.PGM", kLanguageFileItem), languageFiles().back());
  ASSERT_TRUE(s.settle());

  s.type("5");
  ASSERT_TRUE(waitForSetupMenu(current));
  ASSERT_TRUE(chooseLanguage(current, "ENG"));
  ASSERT_TRUE(waitForSetupMenu(english));
  s.type("9");
  ASSERT_TRUE(waitForMainMenu());
  EXPECT_EQ(work.item("SETUP.PGM", kLanguageFileItem), "QM7ENG.TXT");
}

// Leaving the setup menu with nothing changed does not touch SETUP.PGM:
// neither its content nor the file itself is replaced.
TEST_F(SetupMenuTest, KeyNineWithNoChangeLeavesTheSetupFileAlone) {
  const std::string before = work.read("SETUP.PGM");
  struct stat was {};
  ASSERT_EQ(stat((work / "SETUP.PGM").c_str(), &was), 0);

  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  s.type("5");
  ASSERT_TRUE(waitForSetupMenu(texts("QM7ENG.TXT")));
  s.type("9");
  ASSERT_TRUE(waitForMainMenu());

  struct stat is {};
  ASSERT_EQ(stat((work / "SETUP.PGM").c_str(), &is), 0);
  EXPECT_EQ(is.st_ino, was.st_ino);
  EXPECT_EQ(is.st_mtim.tv_sec, was.st_mtim.tv_sec);
  EXPECT_EQ(is.st_mtim.tv_nsec, was.st_mtim.tv_nsec);
  EXPECT_EQ(work.read("SETUP.PGM"), before);
}

// The instrument is on COM2 only: after the port screen the next read goes
// there, in the same run.
TEST_F(SetupMenuTest, TheNextReadUsesTheNewSerialPort) {
  ASSERT_TRUE(startSimulator({"--file", sample("ONEBYTE.DAT")}));
  work.write("QMLINK.CFG", "LPT1=file:PRINTER.OUT\r\nC=.\r\nCOM1=" + (work / "NO-SUCH-TTY").string() +
                               "\r\nCOM2=" + (work / "qm7sim.tty").string() + "\r\n");
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  s.type("5");
  ASSERT_TRUE(waitForSetupMenu(texts("QM7ENG.TXT")));
  s.type("2");
  ASSERT_TRUE(s.waitUntil("the serial port question", [&] { return textAt(7, 1, msg(174)) == msg(174); }));
  EXPECT_EQ(textAt(5, 1, msg(173) + "   COM1:"), msg(173) + "   COM1:");
  ASSERT_TRUE(s.settle());
  s.type("2");
  ASSERT_TRUE(s.waitUntil("the printer port question", [&] { return textAt(7, 1, msg(220)) == msg(220); }));
  ASSERT_TRUE(s.settle());
  s.type("1");
  ASSERT_TRUE(waitForSetupMenu(texts("QM7ENG.TXT")));
  s.type("9");
  ASSERT_TRUE(waitForMainMenu());
  EXPECT_EQ(work.item("SETUP.PGM", 12), "COM2:");

  ASSERT_TRUE(wakeUp("1"));
  readThroughToDataOutputMenu(2);
  EXPECT_EQ(reported("outcome"), "complete");
  EXPECT_EQ(reported("bytes_sent"), "234");  // the block and 200 one-byte readings
}

TEST_F(SetupMenuTest, ExportsAStoredDataSetUnderTheDataDirectory) {
  work.write("DATA/RUN1.DAT", sampleContent("ONEBYTE.DAT"));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  s.type("5");
  ASSERT_TRUE(waitForSetupMenu(texts("QM7ENG.TXT")));
  s.type("8");
  ASSERT_TRUE(waitForMessageAt(kPromptRow, 149));
  s.type("run1");
  s.press(Key::Enter);
  ASSERT_TRUE(waitForSetupMenu(texts("QM7ENG.TXT")));

  const std::string exportFile = "DATA/RUN1" + work.item("SETUP.PGM", 23);
  ASSERT_TRUE(work.exists(exportFile)) << exportFile;
  const auto lines = crlfLines(work.read(exportFile));
  ASSERT_EQ(lines.size(), 20u + 200u);  // 20 lines about the data set, then one a reading
  EXPECT_EQ(lines[0], "\"03-14-1996\"");  // the transfer date of the stored data set
  EXPECT_EQ(lines[20], " 57.00");         // the first reading, 114 counts of 0.5 units
}

// A drive that QMLINK.CFG does not map is taken by the drive screen; its
// first use reports that the drive is not ready, and the program goes on.
TEST_F(SetupMenuTest, ADriveWithNoDiskIsReportedWhenASaveUsesIt) {
  work.write("DATA/RUN1.DAT", sampleContent("ONEBYTE.DAT"));
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(loadByName("run1"));
  s.type("4");
  ASSERT_TRUE(waitForMainMenu());

  const auto chooseDrive = [&](const std::string& answer, bool directory) -> ::testing::AssertionResult {
    s.type("5");
    if (auto menu = waitForSetupMenu(texts("QM7ENG.TXT")); !menu) return menu;
    s.type("3");
    if (auto asked = waitForMessageAt(kPromptRow, 101); !asked) return asked;
    s.type(answer);
    s.press(Key::Enter);
    if (directory) {
      if (auto asked = waitForMessageAt(kPromptRow, 99); !asked) return asked;
      s.press(Key::Enter);
    }
    if (auto menu = waitForSetupMenu(texts("QM7ENG.TXT")); !menu) return menu;
    s.type("9");
    return waitForMainMenu();
  };
  const auto save = [&](const std::string& name) {
    s.type("6");
    if (auto menu = waitForMenu(73); !menu) return menu;
    s.type("1");
    if (auto asked = waitForMessageAt(kPromptRow, 149); !asked) return asked;
    s.type(name);
    s.press(Key::Enter);
    return waitForMenu(73);
  };

  ASSERT_TRUE(chooseDrive("d", true));
  EXPECT_EQ(work.item("SETUP.PGM", kDataPathItem), "D:");
  ASSERT_TRUE(save("run2"));
  const std::string notReady = msg(53) + "D" + msg(55);
  EXPECT_EQ(textAt(1, 1, notReady), notReady);
  EXPECT_TRUE(s.running());

  // Back to the data directory: the data set in memory is saved there.
  s.type("4");
  ASSERT_TRUE(waitForMainMenu());
  ASSERT_TRUE(chooseDrive("*", false));
  ASSERT_TRUE(save("run2"));
  EXPECT_TRUE(work.exists("DATA/RUN2.DAT"));
  EXPECT_EQ(work.item("SETUP.PGM", kDataPathItem), "DATA\\");
}

}  // namespace
}  // namespace e2e

#include "screens/data_files.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "control.h"
#include "data/data_file.h"
#include "data/export_file.h"
#include "platform/linux/linux_files.h"
#include "support/program_fixture.h"
#include "unit/config/error_number.h"
#include "unit/data/sample_data_set.h"
#include "unit/platform/host_directory.h"
#include "shell/error_handler.h"

namespace qm {
namespace {

using testing::ErrorNumberOf;
using Readings = std::vector<std::int16_t>;

// The run-time error that f raises (number 0 when it raises none).
RunTimeError ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const RunTimeError& e) {
    return e;
  }
  return RunTimeError(static_cast<ErrorNumber>(0));
}

// A program after start-up holding a data set of its own ("HELD", with an
// offset), the data directory DATA\.
struct DataFilesFixture : test::ProgramFixture {
  DataFilesFixture() {
    p.handler.errorHandler = ErrorHandler;
    p.menu.currentMenu = kDataOutputMenu;
    p.dataPath = p.setup.savedDataPath;
    p.data = test::ThreeReadings();
    p.data.idText1 = "HELD";
    p.data.dataSetName = "HELD";
    p.data.readings = {22, 3, 210, 0};
    p.data.offsetCounts = 10;
    p.data.offsetValue = 1.25;
    p.data.windowMarksValid = true;
    p.data.customChartScale = true;
  }
  // The menu that f ended by entering, or 0 when it returned.
  static int MenuAfter(const std::function<void()>& f) {
    try {
      f();
    } catch (const MenuTransfer& to) {
      return to.menu;
    }
    return 0;
  }
  std::string& file(const std::string& name) { return os.files.files[name]; }
  bool hasFile(const std::string& name) const { return os.files.files.count(name) != 0; }
};

void ExpectSameDataSet(const DataSet& a, const DataSet& b) {
  test::ExpectSameStoredFields(a, b);
  EXPECT_EQ(a.dataSetName, b.dataSetName);
  EXPECT_EQ(a.offsetCounts, b.offsetCounts);
  EXPECT_EQ(a.windowMarksValid, b.windowMarksValid);
}

TEST(LoadDataSet, ReadsTheFileWithoutOffsetAndTakesItsBaseName) {
  DataFilesFixture f;
  f.file("B:\\LOGS\\RUN1.DAT") = FormatDataFile(test::ThreeReadings());
  EXPECT_EQ(f.MenuAfter([&] { LoadDataSet(f.p, "B:\\LOGS\\RUN1.DAT"); }), 0);
  EXPECT_EQ(f.row(10), "M129    B:\\LOGS\\RUN1.DAT");
  EXPECT_EQ(f.row(11), "M130");
  const DataSet& d = f.p.data;
  EXPECT_EQ(d.dataSetName, "RUN1");
  EXPECT_EQ(d.idText1, "SITE A");
  EXPECT_EQ(d.readingCount, 3);
  EXPECT_EQ(d.readings, (Readings{12, -7, 200, 0}));
  EXPECT_EQ(d.offsetCounts, 0);
  EXPECT_EQ(d.offsetValue, 0);
  EXPECT_FALSE(d.windowMarksValid);
  EXPECT_FALSE(d.customChartScale);
  EXPECT_EQ(f.p.dataPath, "B:\\LOGS\\");  // for the operations that follow
  EXPECT_EQ(f.os.files.reads.back(), "B:\\LOGS\\RUN1.DAT");
}

TEST(LoadDataSet, AFailedLoadLeavesTheDataSetAsItWas) {
  const std::string good = FormatDataFile(test::ThreeReadings());
  const size_t block = good.find("81\r\n");
  auto blockStartingWith = [&](const char* value) { return std::string(good).replace(block, 2, value); };
  auto noReadings = std::string(good).replace(good.find("3\r\n12\r\n"), 1, "0");
  DataSet noClock = test::ThreeReadings();
  noClock.configBlock[7] = 0;  // no ticks per second: decoding the block divides by zero
  const struct {
    const char* what;
    const char* content;  // nullptr: no such file
    std::string text;
    int error;  // 0: the block's refusal, a transfer to the main menu
  } cases[] = {
      {"no such file", nullptr, "", 53},
      {"cut short", "", good.substr(0, good.size() - 5), 62},
      {"block value 300", "", blockStartingWith("300"), 80},
      {"an instrument kind not accepted", "", blockStartingWith("7"), 0},
      {"no readings", "", noReadings, 0},
      {"a block that cannot be decoded", "", FormatDataFile(noClock), 11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataFilesFixture f;
    if (c.content) f.file("DATA\\RUN1.DAT") = c.text;
    const DataSet before = f.p.data;
    int menu = 0;
    const int error = ErrorNumberOf([&] { menu = f.MenuAfter([&] { LoadDataSet(f.p, "RUN1"); }); });
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(menu, c.error == 0 ? kMainMenu : 0);
    ExpectSameDataSet(f.p.data, before);
  }
}

// A data file copied from a DOS disk: lower-case name, LF line ends, Ctrl-Z.
class LoadFromHost : public test::HostDirectory {
 protected:
  LoadFromHost() {
    DriveMap drives;
    drives['C' - 'A'] = root.string();
    files = host::LinuxFiles(drives);
  }
  fake::FakePlatform os;
  host::LinuxFiles files;
  Platform platform{os.display, os.keys, os.clock, files, os.speaker, os.shell, os.printer, os.serial};
  Program p{platform};
};

TEST_F(LoadFromHost, AnOldFileUnderALowerCaseNameLoads) {
  std::string old;
  for (char c : FormatDataFile(test::ThreeReadings()))
    if (c != '\r') old += c;
  put("data/run1.dat", old + "\x1a");
  p.dataPath = "C:\\DATA\\";
  LoadDataSet(p, "RUN1");
  EXPECT_EQ(p.data.dataSetName, "RUN1");
  EXPECT_EQ(p.data.readings, (Readings{12, -7, 200, 0}));
}

// What is no data file under a data file's name: a directory or a FIFO is a
// file not found (and the FIFO is not waited on), a file far too large is a
// bad data file. The data set stays.
TEST_F(LoadFromHost, WhatIsNoDataFileIsNotFoundOrABadDataFile) {
  std::filesystem::create_directories(root / "data/DIR.DAT");
  ASSERT_EQ(mkfifo((root / "data/PIPE.DAT").c_str(), 0600), 0);
  put("data/BIG.DAT", FormatDataFile(test::ThreeReadings()));
  std::filesystem::resize_file(root / "data/BIG.DAT", host::LinuxFiles::kLargestFile + 1);
  p.dataPath = "C:\\DATA\\";
  const struct {
    const char* name;
    int error;
  } cases[] = {{"DIR", kFileNotFound}, {"PIPE", kFileNotFound}, {"BIG", kBadDataFile}};
  const DataSet before = p.data;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RunTimeError e = ErrorOf([&] { LoadDataSet(p, c.name); });
    EXPECT_EQ(e.number, c.error);
    EXPECT_EQ(e.fileName, "C:\\DATA\\" + std::string(c.name) + ".DAT");  // the file the message names
    ExpectSameDataSet(p.data, before);
  }
}

// A host name that is not UTF-8 is listed by its bytes as code page 437
// characters; typed back as the list shows it (and so turned into capitals),
// it loads that file.
TEST_F(LoadFromHost, ANameThatIsNotUtf8LoadsByTheNameTheListShows) {
  put("data/bad\x84\xFF.dat", FormatDataFile(test::ThreeReadings()));
  put("data/OTHER.DAT", "");
  p.dataPath = "C:\\DATA\\";
  p.layout = ComputeLayout(p.setup);
  os.keys.type("bad\x84\xFF\r");
  const ListAnswer chosen = ListDataFiles(p, FileList::DataFiles);
  EXPECT_EQ(p.screen.rowText(1).substr(0, 36), "BAD\x84\xFF   .DAT      OTHER   .DAT      ");
  LoadDataSet(p, chosen);
  EXPECT_EQ(p.data.dataSetName, "BAD\x8E\xFF");
  EXPECT_EQ(p.data.readings, (Readings{12, -7, 200, 0}));
}

// A name with nothing left once the directory and the extension are cut off
// would be the hidden file ".DAT": a bad file name, and nothing changes.
TEST(DataFileNames, AnEmptyBaseNameIsABadFileNameOnLoadAndSave) {
  for (const char* typed : {".", "..", "../../X", "DATA\\", "\\", "C:", "C:\\LOGS\\.X"}) {
    SCOPED_TRACE(typed);
    DataFilesFixture f;
    f.file("DATA\\.DAT") = FormatDataFile(test::ThreeReadings());
    const DataSet before = f.p.data;
    EXPECT_EQ(ErrorNumberOf([&] { LoadDataSet(f.p, typed); }), kBadFileName);
    ExpectSameDataSet(f.p.data, before);
    EXPECT_EQ(ErrorNumberOf([&] { f.MenuAfter([&] { SaveDataSet(f.p, typed); }); }), kBadFileName);
    EXPECT_TRUE(f.os.files.writes.empty());
    EXPECT_EQ(f.p.dataPath, "DATA\\");
  }
}

TEST(SaveDataSet, WritesANewFileWithoutTheOffset) {
  DataFilesFixture f;
  std::string shownWhileWriting;
  f.os.files.beforeCreate = [&](const std::string&) { shownWhileWriting = f.row(10); };
  EXPECT_EQ(f.MenuAfter([&] { SaveDataSet(f.p, "C:\\LOGS\\RUN1.X"); }), kDataOutputMenu);
  EXPECT_EQ(shownWhileWriting, "M127    C:\\LOGS\\RUN1.DAT");
  DataSet loaded;
  ParseDataFile(f.file("C:\\LOGS\\RUN1.DAT"), loaded);
  EXPECT_EQ(loaded.readings, (Readings{12, -7, 200, 0}));
  EXPECT_EQ(f.p.data.dataSetName, "RUN1");
  EXPECT_EQ(f.p.dataPath, "C:\\LOGS\\");
}

TEST(SaveDataSet, ATakenNameIsNeverWrittenOverAndAnotherIsAskedFor) {
  const struct {
    const char* what;
    bool takenBeforeTheCheck;  // else made by another program just before the create
  } cases[] = {{"taken before", true}, {"taken at the last moment", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataFilesFixture f;
    if (c.takenBeforeTheCheck) f.file("DATA\\RUN1.DAT") = "another data set";
    f.os.files.beforeCreate = [&](const std::string& name) {
      if (name == "DATA\\RUN1.DAT") f.file(name) = "another data set";
    };
    f.os.keys.type("run2\r");
    EXPECT_EQ(f.MenuAfter([&] { SaveDataSet(f.p, "RUN1"); }), kDataOutputMenu);
    EXPECT_EQ(f.shownRow(10), "M126");
    EXPECT_EQ(f.beeps(), 1);
    EXPECT_EQ(f.file("DATA\\RUN1.DAT"), "another data set");
    EXPECT_EQ(f.file("DATA\\RUN2.DAT"), FormatDataFile(f.p.data));
    EXPECT_EQ(f.p.data.dataSetName, "RUN2");
  }
}

TEST(SaveDataSet, AnEmptyAnswerAbandonsTheSave) {
  DataFilesFixture f;
  f.file("DATA\\RUN1.DAT") = "another data set";
  f.os.keys.type("\r");
  EXPECT_EQ(f.MenuAfter([&] { SaveDataSet(f.p, "RUN1"); }), kMainMenu);
  EXPECT_EQ(f.file("DATA\\RUN1.DAT"), "another data set");
  EXPECT_EQ(f.p.data.dataSetName, "HELD");
  EXPECT_TRUE(f.os.files.writes.empty());
}

TEST(SaveDataSet, AFailedWriteLeavesNoFileAndTheNameAsItWas) {
  DataFilesFixture f;
  f.file("DATA\\OLD.DAT") = "kept";
  f.os.files.failingWrite = 1;
  f.os.files.failingWriteError = kDiskFull;
  EXPECT_EQ(ErrorNumberOf([&] { SaveDataSet(f.p, "RUN1"); }), kDiskFull);
  EXPECT_FALSE(f.hasFile("DATA\\RUN1.DAT"));
  EXPECT_EQ(f.file("DATA\\OLD.DAT"), "kept");
  EXPECT_EQ(f.p.data.dataSetName, "HELD");
}

TEST(ExportDataSet, ReplacesTheExportFileOfTheDataSet) {
  DataFilesFixture f;
  f.p.dataPath = "B:\\LOGS\\";
  f.file("B:\\LOGS\\HELD.EXP") = "an older export";
  ExportDataSet(f.p);
  EXPECT_EQ(f.row(10), "M127    B:\\LOGS\\HELD.EXP");
  EXPECT_EQ(f.file("B:\\LOGS\\HELD.EXP"), FormatExportFile(f.p.data));
}

TEST(ListDataFiles, ListsEighteenColumnsAnEntryAndTheFreeBytes) {
  DataFilesFixture f;
  f.p.setup.dataFileExtension = "";  // every name of the directory matches
  for (const char* name : {"DATA\\A1.DAT", "DATA\\A2.DAT", "DATA\\NOTES", "DATA\\Z.DAT", "OTHER.DAT"})
    f.file(name) = "";
  f.os.files.directories = {"DATA\\LOGS"};
  f.os.files.freeBytes = 123456;
  f.os.keys.type("run1\r");
  EXPECT_EQ(ListDataFiles(f.p, FileList::DataFiles).typed, "RUN1");
  EXPECT_EQ(f.shownRow(1), "A1      .DAT      A2      .DAT      LOGS        <DIR> NOTES");
  EXPECT_EQ(f.shownRow(2), "Z       .DAT");
  EXPECT_EQ(f.shownRow(3), " 123456 Bytes free");
  EXPECT_EQ(f.shownRow(25).substr(0, 6), "M5M131");
  EXPECT_EQ(f.os.display.shown.at(25, 69).ch, '{');  // the field ends in column 78
}

TEST(ListDataFiles, NoMatchingNameIsFileNotFoundForThePattern) {
  DataFilesFixture f;
  f.file("DATA\\NOTES.TXT") = "";
  const RunTimeError e = ErrorOf([&] { ListDataFiles(f.p, FileList::DataFiles); });
  EXPECT_EQ(e.number, kFileNotFound);
  EXPECT_EQ(e.fileName, "DATA\\*.DAT");
}

TEST(ListDataFiles, PrinterSetupModeListsThePrinterFilesAndReturnsAnEmptyAnswer) {
  DataFilesFixture f;
  f.file("SETUP.PRN") = "";
  f.file("DATA\\RUN1.DAT") = "";
  f.os.keys.type("\r");
  EXPECT_TRUE(ListDataFiles(f.p, FileList::PrinterSetupFiles).empty());
  EXPECT_EQ(f.shownRow(1), "SETUP   .PRN");
  EXPECT_EQ(f.shownRow(25).substr(0, 4), "M229");
}

// Where a save or an export put its file, as the next menu will show it:
// the name with its drive and, where the computer knows it, its host name.
TEST(WhereFileWent, ASaveAndAnExportLeaveTheirFilesNameForTheNextMenu) {
  const std::string host = "/home/operator/qm/";
  const struct {
    const char* what;
    std::function<void(Program&)> write;
    std::string notice;
  } cases[] = {
      {"a save", [](Program& p) { SaveDataSet(p, "run1"); }, "C:\\DATA\\RUN1.DAT = " + host + "DATA/RUN1.DAT"},
      {"a save on another drive", [](Program& p) { SaveDataSet(p, "B:LOGS\\RUN1"); }, "B:\\LOGS\\RUN1.DAT"},
      {"an export", [](Program& p) { ExportDataSet(p); }, "C:\\DATA\\HELD.EXP = " + host + "DATA/HELD.EXP"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataFilesFixture f;
    f.MenuAfter([&] { c.write(f.p); });
    EXPECT_EQ(f.p.menu.notice, c.notice);
  }
}

TEST_F(LoadFromHost, TheNoticeNamesTheFileAsTheHostHasIt) {
  put("data/run1.dat", "");
  EXPECT_EQ(WhereFileWent(p, "C:\\DATA\\RUN1.DAT"), "C:\\DATA\\RUN1.DAT = " + (root / "data/run1.dat").string());
  EXPECT_EQ(WhereFileWent(p, "C:\\DATA\\NEW.DAT"), "C:\\DATA\\NEW.DAT = " + (root / "data/NEW.DAT").string());
}

// Types `keys`, a code 0 and the byte after it as one key (a moving key).
void TypeKeys(fake::FakeKeyboard& keyboard, const std::string& keys) {
  for (size_t i = 0; i < keys.size(); ++i)
    keyboard.key(keys[i] == '\0' && i + 1 < keys.size() ? keys.substr(i++, 2) : keys.substr(i, 1));
}

// The moving keys as the console returns them.
const std::string kUp("\0H", 2), kDown("\0P", 2), kLeft("\0K", 2), kRight("\0M", 2), kPageUp("\0I", 2),
    kPageDown("\0Q", 2), kHome("\0G", 2), kEnd("\0O", 2);

// Picking from the list of data files with the moving keys: the files only,
// in the order listed, in the rows of the listing; Enter answers the file as
// listed, with the list's directory. Before a moving key the answer is typed.
TEST(AskFromList, TheMovingKeysPickANameThatEnterAnswers) {
  const struct {
    const char* what;
    std::string keys;
    const char* typed;   // the answer typed (null: none)
    const char* picked;  // the file picked (null: none; both null: the empty answer leaves for the main menu)
  } cases[] = {
      {"the first down shows the first name", kDown + "\r", nullptr, "DATA\\A1"},
      {"the first right shows the first name", kRight + "\r", nullptr, "DATA\\A1"},
      {"the first up and left show the first name", kUp + kLeft + "\r", nullptr, "DATA\\A1"},
      {"right goes to the next name", kDown + kRight + "\r", nullptr, "DATA\\A2"},
      {"right passes the directory", kDown + kRight + kRight + "\r", nullptr, "DATA\\NOTES"},
      {"left goes back a name", kDown + kRight + kRight + kLeft + "\r", nullptr, "DATA\\A2"},
      {"right at the last name stays", kEnd + kRight + "\r", nullptr, "DATA\\Z.DAT"},
      {"down goes a row", kDown + kDown + "\r", nullptr, "DATA\\Z.DAT"},
      {"down from the row's end takes the name before in the row below",
       kDown + kEnd + kUp + kRight + kRight + kRight + kDown + "\r", nullptr, "DATA\\Z.DAT"},
      {"down at the bottom stays", kEnd + kDown + kDown + "\r", nullptr, "DATA\\Z.DAT"},
      {"up goes a row", kEnd + kUp + "\r", nullptr, "DATA\\A1"},
      {"up at the top stays", kDown + kUp + kUp + "\r", nullptr, "DATA\\A1"},
      {"end at once takes the last name", kEnd + "\r", nullptr, "DATA\\Z.DAT"},
      {"home after end", kEnd + kHome + "\r", nullptr, "DATA\\A1"},
      {"page down goes a screenful", kDown + kPageDown + "\r", nullptr, "DATA\\Z.DAT"},
      {"page up goes back", kEnd + kPageUp + "\r", nullptr, "DATA\\A1"},
      {"a typed name", "run1\r", "RUN1", nullptr},
      {"enter before any moving key", "\r", nullptr, nullptr},
      {"a typed character takes the highlight away", kDown + "b\r", "B", nullptr},
      {"a moving key takes back what was typed", "xy" + kDown + "\r", nullptr, "DATA\\A1"},
      {"cursor-left while typing takes back a character", "xy" + kLeft + "\r", "X", nullptr},
      {"after typing the next moving key starts from the first name",
       kEnd + "b\x08" + kRight + "\r", nullptr, "DATA\\A1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataFilesFixture f;
    f.p.setup.dataFileExtension = "";
    for (const char* name : {"DATA\\A1", "DATA\\A2", "DATA\\NOTES", "DATA\\Z.DAT"}) f.file(name) = "";
    f.os.files.directories = {"DATA\\LOGS"};
    TypeKeys(f.os.keys, c.keys);
    ListAnswer answer;
    const int menu = f.MenuAfter([&] { answer = ListDataFiles(f.p, FileList::DataFiles); });
    if (c.typed == nullptr && c.picked == nullptr) {
      EXPECT_EQ(menu, kMainMenu);
      continue;
    }
    EXPECT_EQ(answer.typed, c.typed ? c.typed : "");
    EXPECT_EQ(answer.picked, c.picked ? c.picked : "");
    // The list as it was, without a highlight, once the answer is given.
    EXPECT_EQ(f.row(1), "A1                A2                LOGS        <DIR> NOTES");
    const int listed = f.p.screen.at(3, 1).bg;  // the free bytes' line, never highlighted
    for (int col = 1; col < 72; ++col) ASSERT_EQ(f.p.screen.at(1, col).bg, listed) << col;
  }
}

TEST(AskFromList, TheHighlightStandsInReverseColourOverTheNameOnly) {
  DataFilesFixture f;
  for (const char* name : {"DATA\\A1.DAT", "DATA\\A2.DAT"}) f.file(name) = "";
  std::vector<ScreenBuffer> seen;  // the screen at each wait for a key
  f.os.display.onPresent = [&](const ScreenBuffer& s) { seen.push_back(s); };
  TypeKeys(f.os.keys, kRight + kRight + "\r");
  EXPECT_EQ(ListDataFiles(f.p, FileList::DataFiles).picked, "DATA\\A2.DAT");
  ASSERT_EQ(seen.size(), 3u);
  const int reverse = f.p.setup.reverseColour;
  const int listed = seen[0].at(2, 1).bg;  // the free bytes' line
  ASSERT_NE(listed, reverse);
  for (int col = 1; col < 37; ++col) EXPECT_EQ(seen[0].at(1, col).bg, listed) << col;  // none before a key
  for (int col = 1; col < 37; ++col)  // the first key: the first name, the whole of it
    EXPECT_EQ(seen[1].at(1, col).bg, col <= 12 ? reverse : listed) << col;
  for (int col = 1; col < 37; ++col) EXPECT_EQ(seen[2].at(1, col).bg, col >= 19 && col <= 30 ? reverse : listed) << col;
  EXPECT_EQ(seen[2].cursorRow(), 25);  // the cursor stays in the field
}

// A name that the name field could not take (longer than 8 characters, more
// dots) is listed whole, highlighted whole, and picked it loads that file.
TEST(AskFromList, ALongOrDottedNameIsHighlightedWholeAndLoadsItsFile) {
  const struct {
    const char* keys;
    const char* file;
    const char* name;
    int column, width;
  } cases[] = {{"M", "DATA\\LONGFILENAME12.DAT", "LONGFILENAME12", 19, 18},
               {"MMM", "DATA\\TWO.DOTS.DAT", "TWO.DOTS", 61, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    DataFilesFixture f;
    for (const char* name :
         {"DATA\\A.DAT", "DATA\\LONGFILENAME12.DAT", "DATA\\SHORT.DAT", "DATA\\TWO.DOTS.DAT", "DATA\\Z.DAT"})
      f.file(name) = "";
    f.file(c.file) = FormatDataFile(test::ThreeReadings());
    std::string keys = kDown;
    for (const char* k = c.keys; *k; ++k) keys += std::string(1, '\0') + *k;
    TypeKeys(f.os.keys, keys + "\r");
    ScreenBuffer seen;  // at the wait for Enter
    f.os.display.onPresent = [&](const ScreenBuffer& s) { seen = s; };
    const ListAnswer chosen = ListDataFiles(f.p, FileList::DataFiles);
    // The long entry takes 24 columns, so the fifth starts the next line.
    EXPECT_EQ(f.row(1), "A       .DAT      LONGFILENAME12.DAT      SHORT   .DAT      TWO.DOTS.DAT");
    EXPECT_EQ(f.row(2), "Z       .DAT");
    const int reverse = f.p.setup.reverseColour;
    for (int col = 1; col <= 80; ++col)
      EXPECT_EQ(seen.at(1, col).bg == reverse, col >= c.column && col < c.column + c.width) << col;
    EXPECT_EQ(chosen.picked, c.file);
    LoadDataSet(f.p, chosen);
    EXPECT_EQ(f.os.files.reads.back(), c.file);
    EXPECT_EQ(f.p.data.dataSetName, c.name);
    EXPECT_EQ(f.p.data.readings, (Readings{12, -7, 200, 0}));
    EXPECT_EQ(f.p.dataPath, "DATA\\");
  }
}

// A typed name keeps its rules: cut at the first dot, so TWO.DOTS is TWO.DAT.
TEST(AskFromList, ATypedDottedNameKeepsTheTypedRules) {
  DataFilesFixture f;
  f.file("DATA\\TWO.DOTS.DAT") = "";
  f.file("DATA\\TWO.DAT") = FormatDataFile(test::ThreeReadings());
  f.os.keys.type("two.dots\r");
  const ListAnswer chosen = ListDataFiles(f.p, FileList::DataFiles);
  EXPECT_EQ(chosen.typed, "TWO.DOTS");
  LoadDataSet(f.p, chosen);
  EXPECT_EQ(f.os.files.reads.back(), "DATA\\TWO.DAT");
  EXPECT_EQ(f.p.data.dataSetName, "TWO");
}

// 200 names take 50 lines: the screen shows 23 of them above the free bytes
// and the prompt, and scrolls with the highlight.
TEST(AskFromList, AListLongerThanTheScreenScrollsWithTheHighlight) {
  const auto name = [](int i) {
    std::string n = std::to_string(i);
    return "F" + std::string(3 - n.size(), '0') + n;
  };
  const auto listingRow = [&](int firstName) {
    std::string text;
    for (int i = firstName; i < firstName + 4; ++i) text += name(i) + "    .DAT      ";
    return text.substr(0, text.size() - 6);
  };
  const auto times = [](int n, const std::string& key) {
    std::string keys;
    for (int i = 0; i < n; ++i) keys += key;
    return keys;
  };
  const struct {
    const char* what;
    std::string keys;
    int picked;    // the name Enter picks
    int firstRow;  // the first name row 1 shows then
  } cases[] = {
      {"the first key scrolls back to the first name", kDown, 0, 0},
      {"end takes the last, which is shown", kEnd, 199, 108},
      {"down past the last row shown scrolls a row", kDown + times(23, kDown), 92, 4},
      {"page down moves a screenful, the list with it", kDown + kRight + kPageDown, 93, 92},
      {"page down twice reaches the last screenful", kDown + kPageDown + kPageDown, 184, 108},
      {"page up from the end", kEnd + kPageUp, 107, 16},
      {"up past the first row shown scrolls a row", kEnd + kPageUp + times(23, kUp), 15, 12},
      {"page up to the top", kEnd + kPageUp + kPageUp + kPageUp, 3, 0},
      {"home from the end", kEnd + kHome, 0, 0},
      {"right along a row and on to the next", kDown + times(5, kRight), 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DataFilesFixture f;
    for (int i = 0; i < 200; ++i) f.file("DATA\\" + name(i) + ".DAT") = "";
    TypeKeys(f.os.keys, c.keys + "\r");
    std::vector<ScreenBuffer> presented;  // at each wait for a key
    f.os.display.onPresent = [&](const ScreenBuffer& s) { presented.push_back(s); };
    const ListAnswer chosen = ListDataFiles(f.p, FileList::DataFiles);
    EXPECT_EQ(chosen.picked, "DATA\\" + name(c.picked) + ".DAT");
    ASSERT_FALSE(presented.empty());
    const ScreenBuffer& before = presented.front();
    const ScreenBuffer& seen = presented.back();
    const auto text = [](const ScreenBuffer& s, int r) {
      std::string t = s.rowText(r);
      return t.erase(t.find_last_not_of(' ') + 1);
    };
    EXPECT_EQ(text(before, 1), listingRow(108));  // as listed: the last 23 lines
    EXPECT_EQ(text(before, 23), listingRow(196));
    EXPECT_EQ(text(seen, 1), listingRow(c.firstRow));
    EXPECT_EQ(text(seen, 23), listingRow(c.firstRow + 88));
    EXPECT_EQ(text(seen, 24), text(before, 24));  // the free bytes stay
    const int row = 1 + (c.picked / 4 - c.firstRow / 4), col = 1 + c.picked % 4 * 18;
    EXPECT_EQ(seen.at(row, col).bg, f.p.setup.reverseColour);
    EXPECT_EQ(seen.at(row, col).ch, 'F');
  }
}

TEST(AskFromList, ThePrinterSetupListAndTheSavesListAnswer) {
  DataFilesFixture f;
  for (const char* name : {"PLAIN.PRN", "SETUP.PRN"}) f.file(name) = "";
  TypeKeys(f.os.keys, kDown + kRight + "\r");
  EXPECT_EQ(ListDataFiles(f.p, FileList::PrinterSetupFiles).picked, "SETUP.PRN");
  // A taken name's list offers nothing to pick: the moving key does nothing.
  TypeKeys(f.os.keys, kDown + "\r");
  EXPECT_EQ(AskFromList(f.p, FileList::PrinterSetupFiles), "");
}

TEST(AskFromList, ALongPromptTakesTwoRowsAndBothAreCleared) {
  DataFilesFixture f;
  f.p.messages.entries[131] = std::string(70, 'x');  // 70 + 2 + 8 is more than 76
  f.os.keys.type("run1\r");
  EXPECT_EQ(AskFromList(f.p, FileList::DataFiles), "RUN1");
  EXPECT_EQ(f.shownRow(24), "M5");
  EXPECT_EQ(f.shownRow(25).substr(0, 68), std::string(68, 'x'));
  EXPECT_EQ(f.os.display.shown.at(25, 69).ch, '{');
  EXPECT_EQ(f.row(24), "");
  EXPECT_EQ(f.p.console.promptExtraLines, 0);
}

TEST(AskDataSetName, AsksAtThePromptRowAndTheQuitWordGoesBack) {
  const struct {
    int currentMenu, menu;
  } cases[] = {{kDataOutputMenu, kDataOutputMenu}, {kSetupMenu, kSetupMenu}, {kMainMenu, kMainMenu}, {kOutputMenu, kMainMenu}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.currentMenu);
    DataFilesFixture f;
    f.p.messages.entries[125] = "QUIT";
    f.p.menu.currentMenu = c.currentMenu;
    f.os.keys.type("quit\r");
    EXPECT_EQ(f.MenuAfter([&] { AskDataSetName(f.p); }), c.menu);
  }
  DataFilesFixture f;
  f.os.keys.type("\rrun1\r");    // the empty entry is refused
  EXPECT_EQ(AskDataSetName(f.p), "RUN1");
  EXPECT_EQ(f.shownRow(22), "M124");
  EXPECT_EQ(f.shownRow(10).substr(0, 7), "M149  {");  // the field's bracket stands on the last blank
  EXPECT_EQ(f.beeps(), 1);
}

}  // namespace
}  // namespace qm

// Start-ups that cannot go on: fixed English lines, a key, the end, and the
// setup file left as it was.
#include "qmlink/qmlink_test.h"

namespace e2e {
namespace {

// One way to spoil the working directory, with the screen text that must follow. The damage is a
// plain function pointer, so the lambdas in the table cannot capture anything and get the
// directory as their argument.
struct BrokenStart {
  const char* name;
  void (*damage)(const WorkDir&);
  const char* firstLine;
  const char* secondLine;
  const char* advice;  // the line after them, with {} for the working directory
};

const BrokenStart kBrokenStarts[] = {
    {"SetupItemCountWrong",
     [](const WorkDir& w) { w.replaceLine("SETUP.PGM", 66, "65"); },
     "Error in diskfile: SETUP.PGM", "Refer to the QM-7 manual for instructions.",
     "SETUP.PGM in {} is damaged: remove it, then run qmlink --init here to copy the installed one."},
    {"LanguageFileMissing",
     [](const WorkDir& w) { w.remove("QM7ENG.TXT"); },
     "Error encountered during program setup.", "Copy the the files from the origional QM-7 Program Diskette.",
     "QM7ENG.TXT is missing in {}: run qmlink --init here to copy the installed files."},
    {"LanguageFileCountWithoutLineEnd",  // a language file must end its count item
     [](const WorkDir& w) {
       const std::string texts = w.read("QM7ENG.TXT");
       // Cuts all trailing CR and LF characters but keeps the last other character: a file ending
       // in "12\r\n" would then end in "12".
       w.write("QM7ENG.TXT", texts.substr(0, texts.find_last_not_of("\r\n") + 1));
     },
     "Error encountered during program setup.", "Copy the the files from the origional QM-7 Program Diskette.",
     "QM7ENG.TXT in {} is damaged: remove it, then run qmlink --init here to copy the installed one."},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenStart.
void PrintTo(const BrokenStart& broken, std::ostream* out) { *out << broken.name; }

// For a row of blanks the search gives npos, and npos + 1 wraps to 0: the result is empty.
std::string trimmed(const std::string& row) { return row.substr(0, row.find_last_not_of(' ') + 1); }

class StartupFailureTest : public QmlinkTest, public ::testing::WithParamInterface<BrokenStart> {};

TEST_P(StartupFailureTest, ShowsTheFixedLinesAndEndsOnAKey) {
  const BrokenStart& broken = GetParam();
  broken.damage(work);
  // Read after the damage, because the first case changes SETUP.PGM itself.
  const std::string setupBefore = work.read("SETUP.PGM");
  auto& s = start();

  ASSERT_TRUE(s.waitForText("Press any key to continue."));
  ASSERT_TRUE(s.settle());
  for (int r = 1; r <= 4; ++r) EXPECT_TRUE(blankRow(r)) << "row " << r;
  const std::string lines[] = {broken.firstLine, "", broken.secondLine, ""};
  for (int i = 0; i < 4; ++i) {
    const int r = 5 + i;
    EXPECT_EQ(s.row(r), lines[i] + std::string(80 - lines[i].size(), ' ')) << "row " << r;
  }
  // The file, this directory and the cure, wrapped at blanks from row 9 on; a blank row, then the key.
  int pressRow = 10;
  while (pressRow < 25 && s.row(pressRow).rfind("Press any key to continue.", 0) != 0) ++pressRow;
  // Joining the rows with single blanks undoes the wrapping, so the length of the directory's path
  // does not matter. With the key line on row 12, rows 9 and 10 are joined and row 11 must be
  // blank.
  std::string advice;
  for (int r = 9; r < pressRow - 1; ++r) advice += (advice.empty() ? "" : " ") + trimmed(s.row(r));
  std::string expected = broken.advice;
  // Every advice needs its {}: without it find gives npos and replace throws.
  expected.replace(expected.find("{}"), 2, work.path().string());
  EXPECT_EQ(advice, expected);
  EXPECT_TRUE(blankRow(pressRow - 1));
  EXPECT_TRUE(s.running()) << "the program waits for the key";

  s.type("x");
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitStatus()->describe(), "exit code 1");
  EXPECT_FALSE(s.altScreen());
  EXPECT_TRUE(s.cursor().visible);
  EXPECT_EQ(work.read("SETUP.PGM"), setupBefore) << "a failed start-up does not write the setup";
}

// The names become parts of test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, StartupFailureTest, ::testing::ValuesIn(kBrokenStarts),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace e2e

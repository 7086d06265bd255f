/*
 * Runs the program from start-up to its end on the platform fakes and checks the screen, the files
 * written and the clock's sleeps. The fixture plants a valid setup file and language file, and the
 * tests then change files, display or scripted keys before the run, since the run reads them as it
 * goes. When the keys run out, the fake throws ScriptExhausted at the wait the program has
 * reached, which leaves the screen there for inspection. A run that returns normally was ended by
 * a key.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <functional>

#include "control.h"
#include "shell/program_run.h"
#include "support/installed_files.h"
#include "support/program_fixture.h"

namespace qm {
namespace {

using test::ProgramFixture;

struct StartUpFixture : ProgramFixture {
  StartUpFixture() {
    os.files.files["SETUP.PGM"] = test::SetupFileText();
    // Without these letters texts 180 and 182 would read "M180" and "M182", which no single key
    // can answer.
    os.files.files["QM7ENG.TXT"] = test::LanguageFileText(test::kAnswerLetters);
  }
  // Runs the program; the key script ends it with the exit question.
  void run() { RunProgram(p); }
};

TEST(StartUp, TitleBandThenQuestionsThenMainMenuAndExit) {
  StartUpFixture f;
  f.os.keys.type("\r\r\r");  // date, time and identification text 1 kept as shown
  // 8 picks the main menu's last item and y confirms the exit question.
  f.os.keys.press("8y");
  f.os.files.writes.clear();
  f.run();
  // Comparing the whole list also catches a second save or a write to the language file.
  EXPECT_EQ(f.os.files.writes, std::vector<std::string>{"SETUP.PGM"});
  EXPECT_EQ(f.p.screen.cursorRow(), 1);
  EXPECT_EQ(f.p.screen.cursorShapeLast(), 13);
  EXPECT_TRUE(f.p.screen.cursorVisible());
}

TEST(StartUp, TitleBandLayout) {
  StartUpFixture f;  // no keys: the run stops at the date question
  EXPECT_THROW(f.run(), fake::ScriptExhausted);
  const ScreenBuffer& s = f.p.screen;
  for (int r = 1; r <= 5; ++r) {
    EXPECT_EQ(s.at(r, 1).bg, 0) << r;
    EXPECT_EQ(s.at(r, 2).bg, f.p.setup.reverseColour) << r;
    EXPECT_EQ(s.at(r, 79).bg, f.p.setup.reverseColour) << r;
    EXPECT_EQ(s.at(r, 80).bg, 0) << r;
  }
  // Offsets count from 0 but columns from 1: offset 24 is column 25, so these 30 characters end in
  // column 54.
  EXPECT_EQ(s.rowText(2).substr(24, 30), "QM-7 Computer Interface System");
  EXPECT_EQ(s.rowText(3).substr(33, 13), "Version  3.62");
  EXPECT_EQ(s.rowText(4).substr(29, 21), "Veltronic corporation");
  // row() drops trailing blanks, so the four after M17 show that more text stands further right.
  EXPECT_EQ(f.row(10).substr(0, 7), "M17    ");
  EXPECT_EQ(f.os.clock.sleeps.front(), std::chrono::milliseconds{500});
}

// damage runs after the fixture has planted good files. lines needs three entries, because the
// check indexes 0 to 2; advice may have any length.
struct FailureCase {
  const char* what;
  std::function<void(fake::FakeFiles&)> damage;
  std::vector<std::string> lines;   // rows 5 to 7
  std::vector<std::string> advice;  // from row 9: the file, where, and the cure
};

TEST(StartUp, FailuresShowTheFixedLinesThenTheFileAndItsCure) {
  const std::vector<std::string> setupLines = {"Error encountered during program setup.", "",
                                               "Copy the the files from the origional QM-7 Program Diskette."};
  // Rows break between words: " here" would bring the first row from 76 to 81 characters.
  const std::vector<std::string> setupDamaged = {
      "SETUP.PGM in /home/operator/qm is damaged: remove it, then run qmlink --init",
      "here to copy the installed one."};
  // A wrong count names the file in row 5, while a missing, short, unreadable or garbled file
  // gives the general setup lines. The setup count is 65 where the helper's default is 66.
  const FailureCase cases[] = {
      {"setup count 65", [](fake::FakeFiles& fs) { fs.files["SETUP.PGM"] = test::SetupFileText({}, 65); },
       {"Error in diskfile: SETUP.PGM", "", "Refer to the QM-7 manual for instructions."}, setupDamaged},
      {"language count wrong",
       [](fake::FakeFiles& fs) { fs.files["QM7ENG.TXT"] = test::LanguageFileText({}, 240) + "\r\n"; },
       {"Error in diskfile: QM7ENG.TXT", "", "Refer to the QM-7 manual for instructions."},
       {"QM7ENG.TXT in /home/operator/qm is damaged: remove it, then run qmlink --init",
        "here to copy the installed one."}},
      {"setup missing", [](fake::FakeFiles& fs) { fs.files.erase("SETUP.PGM"); }, setupLines,
       {"SETUP.PGM is missing in /home/operator/qm: run qmlink --init here to copy the",
        "installed files."}},
      {"setup short", [](fake::FakeFiles& fs) { fs.files["SETUP.PGM"] = "\"x\"\r\n80\r\n"; }, setupLines,
       setupDamaged},
      {"language missing", [](fake::FakeFiles& fs) { fs.files.erase("QM7ENG.TXT"); }, setupLines,
       {"QM7ENG.TXT is missing in /home/operator/qm: run qmlink --init here to copy the",
        "installed files."}},
      {"setup unreadable", [](fake::FakeFiles& fs) { fs.failRead["SETUP.PGM"] = kPermissionDenied; },
       setupLines, {"SETUP.PGM in /home/operator/qm cannot be read: permission denied."}},
      {"binary garbage", [](fake::FakeFiles& fs) { fs.files["SETUP.PGM"] = std::string("\0\xff\x1a\"", 4); },
       setupLines, setupDamaged},
  };
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.what);
    StartUpFixture f;
    c.damage(f.os.files);
    EXPECT_THROW(f.run(), fake::ScriptExhausted);  // waiting for the key
    for (int r = 0; r < 3; ++r) EXPECT_EQ(f.row(5 + r), c.lines[static_cast<size_t>(r)]);
    EXPECT_EQ(f.row(8), "");
    // The prompt moves with the advice: two rows fill 9 and 10, leaving 11 blank and the prompt in
    // 12; a single row puts it in 11.
    const int after = 9 + static_cast<int>(c.advice.size());
    for (int r = 9; r < after; ++r) EXPECT_EQ(f.row(r), c.advice[static_cast<size_t>(r - 9)]);
    EXPECT_EQ(f.row(after), "");
    EXPECT_EQ(f.row(after + 1), "Press any key to continue.");
  }
}

// A row takes at most 79 characters: the 27 up to "..." leave room for 52 of the path. The second
// row stops at 73, as " qmlink" would make 80. Of the 204 characters in the path the last 120 are
// kept.
TEST(StartUp, AdviceKeepsToTheScreenWithALongDirectory) {
  const struct {
    const char* what;
    std::string directory;
    std::vector<std::string> lines;
  } cases[] = {
      {"unknown directory", "",
       {"SETUP.PGM is missing in the current directory: run qmlink --init here to copy",
        "the installed files."}},
      {"a path longer than a row, cut to its end", "/" + std::string(200, 'd') + "/qm",
       {"SETUP.PGM is missing in ..." + std::string(52, 'd'), std::string(65, 'd') + "/qm: run",
        "qmlink --init here to copy the installed files."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(StartUpFileAdvice("SETUP.PGM", kFileNotFound, c.directory), c.lines);
  }
}

// Unlike a normal exit, which saves SETUP.PGM, this one must leave the file alone. The run returns
// instead of throwing, with the screen cleared and the cursor home.
TEST(StartUp, AKeyAfterAFailureEndsWithoutWritingTheSetup) {
  StartUpFixture f;
  f.os.files.files["SETUP.PGM"] = test::SetupFileText({}, 65);
  f.os.files.writes.clear();
  f.os.keys.press("x");
  f.run();
  EXPECT_TRUE(f.os.files.writes.empty());
  EXPECT_EQ(f.row(5), "");
  EXPECT_EQ(f.p.screen.cursorRow(), 1);
  EXPECT_EQ(f.p.screen.cursorCol(), 1);
}

TEST(StartUp, DisplayWithoutColourGivesTheMonochromeSettings) {
  StartUpFixture f;
  f.os.display.colour = false;
  // Planted so that the 7 found afterwards must have been set by the run.
  f.p.setup.normalColour = 15;
  EXPECT_THROW(f.run(), fake::ScriptExhausted);
  EXPECT_EQ(f.p.setup.colourDisplay, 0);
  EXPECT_EQ(f.p.setup.normalColour, 7);
  EXPECT_EQ(f.p.screen.cursorShapeFirst(), 12);
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

TEST(StartUp, AnErrorDuringTheQuestionsGoesToTheHandlerAndTheMainMenu) {
  test::ProgramFixture f;
  ProgramSetup s;
  s.beepTone = {20, 80, 20, 80};  // every signal is refused with error 5
  s.idText1Length = 3;
  f.os.files.files["SETUP.PGM"] = test::SetupFileText(s);
  f.os.files.files["QM7ENG.TXT"] = test::LanguageFileText(test::kAnswerLetters);
  // Two Enters keep date and time; then eight characters meet a field of three. The Beep for that
  // refusal raises the error, and the run carries on to the main menu, where the keys run out.
  f.os.keys.type("\r\rtoo long\r");  // the refused entry wants a Beep
  EXPECT_THROW(RunProgram(f.p), fake::ScriptExhausted);
  EXPECT_EQ(f.p.menu.currentMenu, kMainMenu);
  EXPECT_EQ(f.row(25), "M12");
}

}  // namespace
}  // namespace qm

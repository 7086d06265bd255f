// Leaving the program through the main menu's exit question.
#include <cctype>

#include "harness/item_file.h"
#include "qmlink/qmlink_test.h"

namespace e2e {
namespace {

std::string lowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class ExitQuestionTest : public QmlinkTest {
 protected:
  std::string question() const { return msg(179) + "   " + msg(180) + "   " + msg(182); }

  ::testing::AssertionResult ask() {
    const int before = beeps();
    session->type("8");
    if (auto shown = session->waitUntil("the exit question", [&] { return textAt(25, 1, question()) == question(); });
        !shown)
      return shown;
    if (auto rang = waitForBeeps(before + 1); !rang) return rang;
    return session->settle();
  }

  // A key that is neither answer letter.
  std::string otherKey() const {
    for (std::string key : {"5", "q", "z"})
      if (key != msg(180) && key != msg(182) && key != lowerCase(msg(180)) && key != lowerCase(msg(182))) return key;
    return "#";
  }
};

TEST_F(ExitQuestionTest, OtherKeysAreIgnoredAndTheDeclineLetterRedrawsTheMenu) {
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(ask());

  const int bells = s.bells();
  s.type(otherKey());
  ASSERT_TRUE(s.settle());
  EXPECT_EQ(textAt(25, 1, question()), question()) << s.screenDump();
  EXPECT_EQ(s.bells(), bells) << "an ignored key gives no signal";
  EXPECT_TRUE(s.running());

  s.type(lowerCase(msg(182)));
  EXPECT_TRUE(waitForMainMenu());
  EXPECT_TRUE(s.running());
}

TEST_F(ExitQuestionTest, TheConfirmLetterEndsTheProgramAndRewritesTheSetup) {
  // Blanks before a number item read the same but are never written.
  const std::string original = work.read("SETUP.PGM");
  ASSERT_EQ(work.item("SETUP.PGM", 2), "80");
  work.replaceLine("SETUP.PGM", 2, "  80");
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  ASSERT_TRUE(ask());

  s.type(lowerCase(msg(180)));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitStatus()->describe(), "exit code 0");
  EXPECT_TRUE(s.altScreenUsed());
  EXPECT_FALSE(s.altScreen()) << "the terminal's own screen is back";
  EXPECT_TRUE(s.cursor().visible);

  const std::string written = work.read("SETUP.PGM");
  EXPECT_EQ(written.find("  80"), std::string::npos) << written;
  EXPECT_EQ(parseItems(written), parseItems(original));
  EXPECT_EQ(written, original) << "the installed SETUP.PGM is in the program's own form";
}

// Ctrl-C typed at the terminal is a key: at a menu it asks the exit
// question, "no" leaves the menu as it was, "yes" ends the program.
TEST_F(ExitQuestionTest, CtrlCAsksTheExitQuestion) {
  const std::string original = work.read("SETUP.PGM");
  work.replaceLine("SETUP.PGM", 2, "  80");
  auto& s = start();
  ASSERT_TRUE(startToMainMenu());
  const auto menu = s.rows();

  int before = beeps();
  s.type("\x03");
  ASSERT_TRUE(s.waitUntil("the exit question", [&] { return textAt(25, 1, question()) == question(); }));
  EXPECT_TRUE(waitForBeeps(before + 1));
  ASSERT_TRUE(s.settle());
  EXPECT_TRUE(s.running());

  s.type(lowerCase(msg(182)));
  ASSERT_TRUE(s.waitUntil("the menu as it was", [&] { return s.rows() == menu; })) << s.screenDump();
  before = beeps();
  s.type("9");  // the menu takes its keys again
  EXPECT_TRUE(waitForBeeps(before + 1));

  s.type("\x03");
  ASSERT_TRUE(s.waitUntil("the exit question again", [&] { return textAt(25, 1, question()) == question(); }));
  s.type(msg(180));
  ASSERT_TRUE(s.waitForExit());
  EXPECT_EQ(s.exitStatus()->describe(), "exit code 0");
  EXPECT_FALSE(s.altScreen()) << "the terminal's own screen is back";
  EXPECT_EQ(work.read("SETUP.PGM"), original) << "written at the end";
}

// The shell gets Ctrl-C as its interrupt, and the program has it as a key
// again when it takes the terminal back.
TEST_F(ExitQuestionTest, CtrlCIsTheShellsInterruptAndAKeyAgainAfterIt) {
  const auto marker = work / "SHELL_INTR";
  work.writeScript("fake-shell.sh", "#!/bin/sh\nstty -a | grep -o 'intr = [^;]*' > '" + marker.string() + "'\n");
  auto& s = start({{"SHELL", (work / "fake-shell.sh").string()}});
  ASSERT_TRUE(startToMainMenu());
  s.type("7");
  ASSERT_TRUE(s.waitUntil("the shell to run", [&] { return work.exists("SHELL_INTR"); }));
  ASSERT_TRUE(waitForMainMenu());
  EXPECT_EQ(work.read("SHELL_INTR"), "intr = ^C\n");

  s.type("\x03");
  EXPECT_TRUE(s.waitUntil("the exit question", [&] { return textAt(25, 1, question()) == question(); }))
      << s.screenDump();
  EXPECT_TRUE(s.running());
}

}  // namespace
}  // namespace e2e

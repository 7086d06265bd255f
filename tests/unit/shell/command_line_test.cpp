/*
 * Feeds argument lists, without the program's name, to ReadCommandLine and checks the Command that
 * comes back, then checks the usage and version texts as plain strings, so nothing is run or
 * created.
 */
#include "shell/command_line.h"

#include <gtest/gtest.h>

#include <regex>

namespace qm {
namespace {

TEST(CommandLine, ArgumentsChooseTheRequest) {
  const struct {
    std::vector<std::string> arguments;
    CommandAction action;
    std::string directory;
  } cases[] = {
      {{}, CommandAction::Run, "."},
      {{"--help"}, CommandAction::Help, "."},
      {{"-h"}, CommandAction::Help, "."},
      {{"--version"}, CommandAction::Version, "."},
      {{"--init"}, CommandAction::Init, "."},
      {{"--init", "/tmp/qm"}, CommandAction::Init, "/tmp/qm"},
      {{"nonsense"}, CommandAction::Wrong, "."},
      {{"-h", "x"}, CommandAction::Wrong, "."},
      {{"-v"}, CommandAction::Wrong, "."},
      {{"--help", "x"}, CommandAction::Wrong, "."},
      {{"--init", "a", "b"}, CommandAction::Wrong, "."},
      {{"--init", "--version"}, CommandAction::Wrong, "."},
      {{"--init", ""}, CommandAction::Wrong, "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.arguments));
    const Command command = ReadCommandLine(c.arguments);
    EXPECT_EQ(command.action, c.action);
    // A refused list leaves the directory at its default: "--init a b" gives ".", not "a".
    EXPECT_EQ(command.directory, c.directory);
    // Both sides are booleans, so a problem text must be there for Wrong and must be absent for
    // every other action.
    EXPECT_EQ(command.problem.empty(), c.action != CommandAction::Wrong);
  }
}

TEST(CommandLine, UsageNamesTheFilesAndTheManualAndVersionIsTheProjects) {
  const std::string usage = UsageText();
  // Each word is searched for literally, so the asterisks are no wildcards and the order is free.
  for (const char* word : {"current directory", "SETUP.PGM", "SETUP.PRN", "*.PRN", "QMLINK.CFG", "QM7*.TXT",
                           "DATA/", "--init [DIR]", "--version", "-h, --help", "See qmlink(1)."})
    EXPECT_NE(usage.find(word), std::string::npos) << word;
  // regex_match must cover the whole text: "qmlink 1.2.3" passes only with its one closing newline
  // and nothing after it.
  EXPECT_TRUE(std::regex_match(VersionText(), std::regex("qmlink [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << VersionText();
}

}  // namespace
}  // namespace qm

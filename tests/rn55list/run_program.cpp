/*
 * Gives a test a temporary directory and runs a program in it as a child process. The constructor
 * makes the directory in which Write, Read and Run work, and the destructor removes it. Run builds
 * the argument and environment lists, starts the child with its output sent to files, waits for it
 * to end and reads those files back into an Outcome.
 */
#include "run_program.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace rn55::test {
namespace {

constexpr const char* kProgram = RN55LIST_PROGRAM;

// Old entries of changed names are left out before the new ones are added. With a new PATH the
// child thus gets one PATH entry, not two to choose from.
std::vector<std::string> EnvironmentWith(const std::map<std::string, std::string>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (name != "RN55_PRINTER" && !changes.contains(name)) result.push_back(text);
  }
  for (const auto& [name, value] : changes) result.push_back(name + "=" + value);
  return result;
}

// The pointers lead into the strings themselves, so `texts` must outlive them unchanged. The null
// at the end marks where the list stops.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

ScratchDirectory::ScratchDirectory() {
  // mkdtemp replaces the six X in place, so `pattern` then holds the real name.
  std::string pattern = (std::filesystem::temp_directory_path() / "rn55list-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch directory");
  path_ = pattern;
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  // A directory without owner permissions could not be emptied. The error_code forms keep the
  // destructor from throwing.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::Write(const std::string& name, const std::string& text, int mode) const {
  // The temporary stream closes at the end of this statement, so the text is written before the
  // mode changes and even mode 0 works.
  std::ofstream(PathOf(name), std::ios::binary) << text;
  chmod(PathOf(name).c_str(), static_cast<mode_t>(mode));
}

std::string ScratchDirectory::Read(const std::string& name) const {
  std::ostringstream text;
  text << std::ifstream(PathOf(name), std::ios::binary).rdbuf();
  return text.str();
}

Outcome ScratchDirectory::Run(const std::vector<std::string>& arguments,
                              const std::map<std::string, std::string>& environment,
                              const std::string& outputPath,
                              const std::string& program) const {
  const std::string started = program.empty() ? kProgram : program;
  const std::string outPath = outputPath.empty() ? PathOf(".stdout") : outputPath;
  const std::string errPath = PathOf(".stderr");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Actions run in the order added, so a relative output path is looked up in the scratch
  // directory.
  posix_spawn_file_actions_addchdir_np(&actions, path_.c_str());
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);

  std::vector<std::string> argumentTexts{started};
  argumentTexts.insert(argumentTexts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environmentTexts = EnvironmentWith(environment);
  // Pointers are taken once the texts are complete: a growing vector would move its strings and
  // leave them dangling.
  std::vector<char*> argv = Pointers(argumentTexts);
  std::vector<char*> envp = Pointers(environmentTexts);
  pid_t child = 0;
  const int spawnError = posix_spawn(&child, started.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) throw std::runtime_error("cannot start " + started);
  int status = 0;
  waitpid(child, &status, 0);

  Outcome outcome;
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  outcome.out = outputPath.empty() ? Read(".stdout") : "";
  outcome.err = Read(".stderr");
  return outcome;
}

}  // namespace rn55::test

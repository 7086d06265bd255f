#pragma once
// qmlink's command line: with no argument the program runs in the current
// directory; otherwise it prints its usage or version, or fills a working
// directory with the installed files, and ends without taking the terminal.
#include <string>
#include <vector>

namespace qm {

enum class CommandAction {
  Run,      // no argument: the program itself
  Help,     // --help: the usage on standard output, status 0
  Version,  // --version: name and version on standard output, status 0
  Init,     // --init [DIR]: copy the installed files into DIR
  Wrong,    // anything else: `problem`, then the usage on standard error, status 2
};

struct Command {
  CommandAction action = CommandAction::Run;
  std::string directory = ".";  // the directory --init fills
  std::string problem;          // what was wrong with the arguments
};

// The arguments after the program's name.
Command ReadCommandLine(const std::vector<std::string>& arguments);

std::string UsageText();
std::string VersionText();

// The exit status of a wrong argument.
inline constexpr int kUsageStatus = 2;

}  // namespace qm

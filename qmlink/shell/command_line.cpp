/*
 * Turns the arguments into one Command and supplies the usage and version texts. Only the first
 * argument selects the action, and the checks for surplus arguments come before it is set. Nothing
 * is printed or created here: the caller acts on the Command returned.
 */
#include "shell/command_line.h"

namespace qm {

Command ReadCommandLine(const std::vector<std::string>& arguments) {
  Command command;
  // The defaults of Command already mean a plain run in the current directory.
  if (arguments.empty()) return command;
  const std::string& first = arguments[0];
  // Captures command by reference and returns a copy, so each failed check can report and leave in
  // one statement.
  const auto wrong = [&](std::string problem) {
    command.action = CommandAction::Wrong;
    command.problem = std::move(problem);
    return command;
  };
  if (first == "--help" || first == "-h" || first == "--version") {
    if (arguments.size() > 1) return wrong(first + " takes no argument");
    command.action = first == "--version" ? CommandAction::Version : CommandAction::Help;
    return command;
  }
  if (first == "--init") {
    if (arguments.size() > 2) return wrong("--init takes one directory at most");
    if (arguments.size() == 2) {
      if (arguments[1].empty()) return wrong("--init: the directory name is empty");
      // A leading dash is refused, so "--init --help" reports an unknown option instead of naming
      // a directory "--help".
      if (arguments[1][0] == '-') return wrong("unknown option \"" + arguments[1] + "\"");
      command.directory = arguments[1];
    }
    command.action = CommandAction::Init;
    return command;
  }
  // An empty first argument skips this test and is reported below as unexpected, with nothing
  // between the quotes.
  if (!first.empty() && first[0] == '-') return wrong("unknown option \"" + first + "\"");
  return wrong("unexpected argument \"" + first + "\" (qmlink takes its settings from its files)");
}

// Serves both --help on standard output and the lines after a problem on standard error; it ends
// with its own newline, so callers add none.
std::string UsageText() {
  return "usage: qmlink\n"
         "       qmlink --init [DIR]\n"
         "       qmlink --help | --version\n"
         "\n"
         "The computer side of the QM-7 measuring instrument: reads its configuration\n"
         "and readings over a serial line, keeps them as data files and prints reports,\n"
         "on an 80 x 25 terminal.\n"
         "\n"
         "qmlink runs in the current directory and reads its files there: SETUP.PGM\n"
         "(the program setup), SETUP.PRN or another *.PRN (the printer setup),\n"
         "QMLINK.CFG (serial ports, printers and drives on this computer), the QM7*.TXT\n"
         "language files; data files go into DATA/.\n"
         "\n"
         "  --init [DIR]  make DIR (default: the current directory) a working directory:\n"
         "                copy the installed files that are not there yet, make DATA/\n"
         "  --version     print the version\n"
         "  -h, --help    print this text\n"
         "\n"
         "See qmlink(1).\n";
}

std::string VersionText() { return std::string("qmlink ") + QMLINK_VERSION + "\n"; }

}  // namespace qm

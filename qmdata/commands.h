#pragma once
// The qmdata command line: the subcommands info, csv, plot and read.
namespace qmdata {

// Exit status 0 when all went well, 1 when a file failed, 2 for a usage error.
int RunCommand(int argc, char** argv);

}  // namespace qmdata

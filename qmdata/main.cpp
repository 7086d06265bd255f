// qmdata: QM-7 data and export files into text, CSV and plots.
#include "qmdata/commands.h"

int main(int argc, char** argv) { return qmdata::RunCommand(argc, argv); }

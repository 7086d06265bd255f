#pragma once
// The two ways control leaves a routine other than returning: a transfer to a
// menu, which starts afresh, and the end of the program.
namespace qm {

enum Menu { kMainMenu = 1, kDataOutputMenu = 2, kOutputMenu = 3, kSetupMenu = 4 };

struct MenuTransfer {
  int menu = kMainMenu;
  // The data output menu entered by the error handler skips its no-data check.
  bool afterDataCheck = false;
};

struct ProgramEnd {};

}  // namespace qm

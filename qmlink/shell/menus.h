#pragma once
// The menus of the program. Each is entered afresh by a transfer and never
// returns: an action ends by transferring to a menu (MenuTransfer).
#include <functional>

#include "program.h"

namespace qm {

// The first step of every menu: keep a notice on screen when asked, else clear.
void MenuEntry(Program& p, int menu);
[[noreturn]] void MainMenu(Program& p);
[[noreturn]] void DataOutputMenu(Program& p, bool afterDataCheck);
// The output actions menu, shared by the printer and the screen.
[[noreturn]] void OutputMenu(Program& p);
// The step after output action `choice` (1 to 5): Enter on the screen (and
// after the moving window on paper too), the paper between two printed
// outputs; then the output actions menu.
[[noreturn]] void AfterOutput(Program& p, int choice);
// The printer setup file is missing (the error handler's rule): the operator
// picks another from the list of printer setup files in the working
// directory, whose opening is then tried: returns its name. An empty answer
// abandons the printer run for the data output menu.
std::string ChooseAnotherPrinterSetup(Program& p);
// Output to the printer: the condensed question, the geometry, the printer
// opened and its start codes sent; then the output actions menu.
[[noreturn]] void PrinterSession(Program& p);
// A menu's entry closes every channel. When that ends a printer run whose
// target made a file, the file's path is shown on the message row (the path
// alone, so it reads in every language) until the screen is next cleared.
void CloseChannelsShowingPrintedFile(Program& p);
// Output to the screen: the screen channel and its geometry; then the output
// actions menu.
[[noreturn]] void ScreenSession(Program& p);
// The setup menu: the port, baud rate, data drive, colour, sound, quantity
// and language screens, and the export of a stored data set.
[[noreturn]] void SetupMenu(Program& p);
void RunShell(Program& p);
// Asks whether to end; returns only when the operator declines.
void ExitProgram(Program& p);
// The exit confirmed (at key 8, or after Ctrl-C at any wait): writes the
// setup and ends the program. A failed write is reported, and the main menu follows.
[[noreturn]] void LeaveProgram(Program& p);

// Runs `first` (an action that ends by entering a menu), then the menus, until
// the program ends (ProgramEnd). Every run-time error on the way goes to the
// error handler.
void RunMenus(Program& p, const std::function<void()>& first);
void RunMenus(Program& p, int menu);

}  // namespace qm

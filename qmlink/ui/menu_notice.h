#pragma once
// The message row of the menus: a short notice, such as where a file went,
// standing above the menu until the next action clears the screen.
#include <string_view>

#include "program.h"

namespace qm {

// Writes `text` on the message row (the first row, where the kept messages
// stand) in the normal colour, cut before the last column so that the screen
// never scrolls.
void ShowNotice(Program& p, std::string_view text);

// Shows the notice a save or an export left for the next menu, once.
void ShowPendingNotice(Program& p);

}  // namespace qm

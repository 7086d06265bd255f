/*
 * Writes a one-row notice at the top of the screen, either given directly or left in
 * p.menu.notice.
 */
#include "ui/menu_notice.h"

#include <algorithm>
#include <string>

#include "ui/console.h"

namespace qm {

void ShowNotice(Program& p, std::string_view text) {
  if (text.empty()) return;
  SetCursor(p, 1, 1, 0);
  SetColour(p, kNormal);
  Print(p, text.substr(0, static_cast<size_t>(std::max(0, p.layout.lastColumn))));
}

void ShowPendingNotice(Program& p) {
  const std::string notice = std::move(p.menu.notice);
  // A moved-from string has unspecified contents; clearing it keeps the notice from showing twice.
  p.menu.notice.clear();
  ShowNotice(p, notice);
}

}  // namespace qm

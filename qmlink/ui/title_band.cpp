/*
 * Pauses half a second, paints five inverse rows, then writes three centred lines over them.
 */
#include "ui/title_band.h"

#include <algorithm>
#include <string>

#include "config/textforms.h"
#include "ui/console.h"

namespace qm {

void ShowTitle(Program& p) {
  const int width = p.setup.screenWidth;
  const int centre = p.layout.centreColumn;
  SetCursor(p, 1, 1, 0);
  Pause(p, 500);
  SetColour(p, -1);
  for (int row = 1; row <= 5; ++row) {
    // Starts at column 2 and is two short of the width, leaving the outermost columns unpainted.
    SetCursor(p, row, 2, 1);
    PrintLine(p, std::string(static_cast<size_t>(std::max(0, width - 2)), ' '));
  }
  // The 15 is half of this text's 30 characters and must change with it.
  SetCursor(p, 2, centre - 15, 1);
  Print(p, "QM-7 Computer Interface System");
  const std::string version = "Version  " + std::string(kProgramVersion);
  SetCursor(p, 3, static_cast<int>(NearestWhole(centre - version.size() / 2.0)), 1);
  Print(p, version);
  SetCursor(p, 4, centre - 10, 0);
  Print(p, "Veltronic corporation");
  SetColour(p, 1);
}

}  // namespace qm

/*
 * Runs start-up, then the endless menu loop; a ProgramEnd thrown from either returns normally.
 */
#include "shell/program_run.h"

#include "control.h"
#include "shell/menus.h"
#include "shell/startup.h"

namespace qm {

void RunProgram(Program& p) {
  try {
    StartUp(p);
    RunMenus(p, [&] { StartUpQuestions(p); });
  } catch (const ProgramEnd&) {
  }
}

}  // namespace qm

/*
 * Turns a thrown ProgramEnd into the run's exit status.
 */
#include "shell/program_run.h"

#include "control.h"
#include "shell/menus.h"
#include "shell/startup.h"

namespace qm {

int RunProgram(Program& p) {
  try {
    StartUp(p);
    // StartUpQuestions never returns; it leaves by throwing MenuTransfer.
    RunMenus(p, [&] { StartUpQuestions(p); });
  } catch (const ProgramEnd& end) {
    return end.status;
  }
  return 0;
}

}  // namespace qm

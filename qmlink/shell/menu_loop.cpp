#include "control.h"
#include "shell/error_handler.h"
#include "shell/menus.h"

namespace qm {
namespace {

[[noreturn]] void Enter(Program& p, const MenuTransfer& to) {
  switch (to.menu) {
    case kDataOutputMenu: DataOutputMenu(p, to.afterDataCheck);
    case kOutputMenu: OutputMenu(p);
    case kSetupMenu: SetupMenu(p);
    default: MainMenu(p);
  }
}

}  // namespace

void RunMenus(Program& p, int menu) {
  RunMenus(p, [&] { throw MenuTransfer{menu}; });
}

void RunMenus(Program& p, const std::function<void()>& first) {
  MenuTransfer next{kMainMenu};
  bool started = false;
  bool leaving = false;  // the exit question asked by Ctrl-C was confirmed
  for (;;) {
    try {
      try {
        if (!started) {
          started = true;
          first();
        }
        if (leaving) {
          leaving = false;
          LeaveProgram(p);
        }
        Enter(p, next);
      } catch (const RunTimeError& e) {
        // A rule that asks for another try has nothing to try again here.
        std::string nothing;
        ErrorHandler(p, e, Step::None, nothing);
        next = MenuTransfer{p.menu.currentMenu};
      }
    } catch (const MenuTransfer& to) {
      next = to;
    } catch (const ExitConfirmed&) {
      leaving = true;
    } catch (const RunTimeError& e) {
      // An error inside one of the handler's own recovery steps.
      try {
        NestedErrorHandler(p, e);
      } catch (const MenuTransfer& to) {
        next = to;
      }
    }
  }
}

}  // namespace qm

// qmlink: the start-up of a run on this computer, at the top of the shell.
// An argument asks for the usage, the version or a new working directory,
// answered without the terminal. Without one the device map comes first (a bad line there is reported like any start-up
// failure), then the terminal and the other host doors, then the program.
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "control.h"
#include "platform/linux/linux_platform.h"
#include "platform/linux/working_directory_init.h"
#include "platform/termination.h"
#include "shell/command_line.h"
#include "shell/program_run.h"
#include "shell/startup.h"

namespace {

// The command-line requests that end before the program takes the terminal;
// none for a plain run.
std::optional<int> AnswerCommandLine(const qm::Command& command) {
  switch (command.action) {
    case qm::CommandAction::Run: return std::nullopt;
    case qm::CommandAction::Help: std::fputs(qm::UsageText().c_str(), stdout); return 0;
    case qm::CommandAction::Version: std::fputs(qm::VersionText().c_str(), stdout); return 0;
    case qm::CommandAction::Init: return qm::host::InitWorkingDirectory(command.directory);
    case qm::CommandAction::Wrong: break;
  }
  std::fprintf(stderr, "qmlink: %s\n%s", command.problem.c_str(), qm::UsageText().c_str());
  return qm::kUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto status = AnswerCommandLine(qm::ReadCommandLine({argv + 1, argv + argc}))) {
    // A failed write (a closed pipe) is a failure too.
    if (std::fflush(stdout) != 0 && *status == 0) return 1;
    return *status;
  }
  qm::DeviceMap devices;
  std::optional<qm::DeviceMapError> badDeviceMap;
  try {
    devices = qm::host::ReadDeviceMapFile();
  } catch (const qm::DeviceMapError& e) {
    badDeviceMap = e;
  }

  try {
    qm::host::LinuxPlatform host(devices);
    qm::Program program(host.platform());
    host.attachScreen(program.screen);
    try {
      if (badDeviceMap) qm::StartUpFailureLines(program, {qm::DeviceMapFailureText(*badDeviceMap)});
      return qm::RunProgram(program);
    } catch (const qm::ProgramEnd& end) {
      return end.status;
    } catch (const qm::TerminationRequested& t) {
      return t.signal != 0 ? 128 + t.signal : 1;
    }
  } catch (const std::runtime_error& e) {
    std::fprintf(stderr, "qmlink: %s\n", e.what());
    return 1;
  }
  return 0;
}

#include "instrument_fixture.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace qmtest {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> CommandRun::qmdataLines() const {
  std::vector<std::string> lines;
  for (const std::string& line : LinesOf(err))
    if (line.rfind("qmdata: ", 0) == 0) lines.push_back(line);
  return lines;
}

fs::path LockFileOf(const fs::path& device) {
  const fs::path lockDirectory = fs::is_directory("/run/lock") ? "/run/lock" : "/var/lock";
  if (access(lockDirectory.c_str(), W_OK) != 0) return {};
  std::string name = fs::canonical(device).string();
  if (name.rfind("/dev/", 0) == 0) name = name.substr(5);
  std::replace(name.begin(), name.end(), '/', '_');
  return lockDirectory / ("LCK.." + name);
}

InstrumentTest::InstrumentTest() { std::ofstream(dir / "QMLINK.CFG") << "COM2=" << link() << "\n"; }

void InstrumentTest::startSimulator(std::vector<std::string> args) {
  args.insert(args.begin(), {"--link", link(), "--settle", "0", "--once", "--log", simLog().string()});
  terminal_ = std::make_unique<e2e::Pty>(25, 200);
  sim_ = std::make_unique<e2e::ChildProcess>(
      e2e::ProcessSpec{QM7SIM_PATH, args, dir.path(), e2e::baseEnvironment(dir.path()), terminal_->slave()});
  terminal_->closeSlave();
  std::string said;
  const auto deadline = Clock::now() + 5s;
  while (said.find("instrument on /dev/pts/") == std::string::npos)
    ASSERT_TRUE(Clock::now() < deadline && terminal_->read(said, 100ms)) << "qm7sim: " << said;
}

std::unique_ptr<e2e::ChildProcess> InstrumentTest::startQmdata(std::vector<std::string> args,
                                                                const e2e::Environment& env,
                                                                const std::string& outFile,
                                                                const std::string& errFile) const {
  if (!args.empty()) args.insert(args.begin() + 1, {"--setup", dir.path().string()});
  // The shell only sets up the files and gives way: signals go to qmdata itself.
  std::vector<std::string> launch = {"-c", "o=$1; e=$2; shift 2; exec \"$@\" >\"$o\" 2>\"$e\" </dev/null", "sh",
                                     (dir / outFile).string(), (dir / errFile).string(), QMDATA_BINARY};
  launch.insert(launch.end(), args.begin(), args.end());
  e2e::Environment environment = e2e::baseEnvironment(dir.path());
  for (const auto& [name, value] : env) environment[name] = value;
  return std::make_unique<e2e::ChildProcess>(e2e::ProcessSpec{"/bin/sh", launch, dir.path(), environment});
}

CommandRun InstrumentTest::finish(e2e::ChildProcess& run, const std::string& outFile,
                                  const std::string& errFile) const {
  CommandRun r;
  if (const auto status = run.wait(60s)) r.status = *status;
  r.out = dir.exists(outFile) ? dir.read(outFile) : "";
  r.err = dir.exists(errFile) ? dir.read(errFile) : "";
  return r;
}

CommandRun InstrumentTest::qmdata(const std::vector<std::string>& args, const e2e::Environment& env) const {
  const auto run = startQmdata(args, env);
  return finish(*run);
}

}  // namespace qmtest

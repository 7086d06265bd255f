/*
 * Runs the simulator and qmdata as child processes around one working directory and reads back the
 * files they leave there. The constructor writes the port mapping; startSimulator returns once the
 * simulator's terminal shows its device, so it comes before LockFileOf, which resolves the link.
 * startQmdata launches a run and finish waits for it and collects its output; qmdata does both in
 * one call. The simulator's log is the second source, followed during an exchange or read for the
 * bytes sent.
 */
#include "instrument_fixture.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "data/data_file.h"
#include "harness/item_file.h"

namespace qmtest {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A blank line stays as an empty string, and a last line without its end counts too: "a\r\n\r\nb"
// gives "a", "" and "b".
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
  std::istringstream in(err);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("qmdata: ", 0) == 0) lines.push_back(line);
  return lines;
}

qm::DataSet Parsed(const fs::path& file) {
  qm::DataSet d;
  qm::ParseDataFile(e2e::readFile(file), d, file.filename().string());
  return d;
}

std::vector<std::string> NamesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  // A directory iterator promises no order, so without the sort a comparison with a fixed list
  // could fail by chance.
  std::sort(names.begin(), names.end());
  return names;
}

fs::path LockFileOf(const fs::path& device) {
  const fs::path lockDirectory = fs::is_directory("/run/lock") ? "/run/lock" : "/var/lock";
  if (access(lockDirectory.c_str(), W_OK) != 0) return {};
  // Follows the link to the device and throws when nothing is there, so the link must still stand.
  // /dev/pts/5 becomes pts/5, then pts_5, and the lock file is LCK..pts_5.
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
  // A failed assertion leaves only this function; the calling test goes on.
  while (said.find("instrument on /dev/pts/") == std::string::npos)
    ASSERT_TRUE(Clock::now() < deadline && terminal_->read(said, 100ms)) << "qm7sim: " << said;
}

std::vector<std::uint8_t> InstrumentTest::sentAfterReopening() const {
  std::vector<std::uint8_t> sent;
  std::istringstream log(e2e::readFile(simLog()));
  bool reopened = false;
  for (std::string line; std::getline(log, line);) {
    if (line.ends_with(" reopened")) reopened = true;
    const auto at = line.find(" sent 0x");
    // The two hex digits start 8 characters after the match, behind " sent 0x": "sent 0x1B" gives
    // 27. Bytes logged before the reopening are passed over.
    if (reopened && at != std::string::npos)
      sent.push_back(static_cast<std::uint8_t>(std::stoi(line.substr(at + 8, 2), nullptr, 16)));
  }
  return sent;
}

::testing::AssertionResult InstrumentTest::waitForSimulatorEvent(const std::string& event,
                                                                 std::chrono::milliseconds limit) const {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    // The log is read whole on each turn and may not exist yet. The clock is looked at after the
    // read, so even a limit of zero gets one look.
    std::istringstream log(fs::exists(simLog()) ? e2e::readFile(simLog()) : "");
    for (std::string line; std::getline(log, line);)
      if (line.find(' ') != std::string::npos && line.substr(line.find(' ') + 1).rfind(event, 0) == 0)
        return ::testing::AssertionSuccess();
    if (Clock::now() > deadline) return ::testing::AssertionFailure() << "the simulator logged no " << event;
    // Without descriptors, poll is a plain 10 ms sleep.
    poll(nullptr, 0, 10);
  }
}

std::unique_ptr<e2e::ChildProcess> InstrumentTest::startQmdata(std::vector<std::string> args,
                                                                const e2e::Environment& env, const Streams& streams,
                                                                e2e::Pty* terminal) const {
  if (!args.empty()) args.insert(args.begin() + 1, {"--setup", dir.path().string()});
  // The shell only sets up the streams and gives way: signals go to qmdata
  // itself. Without a file for standard error it keeps the terminal's.
  std::vector<std::string> launch = {
      "-c",
      "o=$1; e=$2; shift 2; if [ -n \"$e\" ]; then exec \"$@\" >\"$o\" 2>\"$e\" </dev/null; fi; "
      "exec \"$@\" >\"$o\" </dev/null",
      "sh",
      (dir / streams.out).string(),
      terminal ? "" : (dir / streams.err).string(),
      QMDATA_BINARY};
  // The arguments become positional parameters, which "$@" hands on unchanged, so blanks in them
  // need no quoting.
  launch.insert(launch.end(), args.begin(), args.end());
  e2e::Environment environment = e2e::baseEnvironment(dir.path());
  for (const auto& [name, value] : env) environment[name] = value;
  return std::make_unique<e2e::ChildProcess>(
      e2e::ProcessSpec{"/bin/sh", launch, dir.path(), environment, terminal ? terminal->slave() : -1});
}

CommandRun InstrumentTest::finish(e2e::ChildProcess& run, const Streams& streams) const {
  CommandRun r;
  // A run that outlasts the minute leaves the status at its default, and the files give what was
  // written so far.
  if (const auto status = run.wait(60s)) r.status = *status;
  r.out = dir.exists(streams.out) ? dir.read(streams.out) : "";
  r.err = dir.exists(streams.err) ? dir.read(streams.err) : "";
  return r;
}

CommandRun InstrumentTest::qmdata(const std::vector<std::string>& args, const e2e::Environment& env) const {
  // The temporary process object lives to the end of this expression, thus through the whole of
  // finish.
  return finish(*startQmdata(args, env));
}

}  // namespace qmtest

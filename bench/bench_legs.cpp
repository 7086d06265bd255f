#include "bench_legs.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "harness/child_process.h"
#include "harness/item_file.h"
#include "harness/pty.h"
#include "harness/terminal_session.h"
#include "harness/work_dir.h"

namespace bench {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

// qmlink's screen with the installation's setup.
constexpr int kPromptRow = 10;
constexpr int kBottomRow = 25;

struct LegFailure {
  std::string why;
};

LegResult Failed(const std::string& why) {
  LegResult r;
  r.error = why;
  return r;
}

// Generous: every byte and its acknowledgement, at the line rate or at a
// slow machine's pty round trip, and the program's own pauses.
Milliseconds TransferLimit(const Measure& m) {
  const double bytes = 34.0 + 2.0 * m.count;
  const double perByte = (m.baud > 0 ? 20.0 / m.baud : 0) + 0.002;
  return Milliseconds(30000 + static_cast<long>(bytes * perByte * 2000));
}

// The simulator, started on a link in the work directory; waits until it is ready.
class Simulator {
 public:
  Simulator(const e2e::WorkDir& work, const Measure& m) : work_(work), output_(25, 200) {
    std::vector<std::string> args{"--link", link(), "--once", "--report", (work / "REPORT").string(), "--width", "2",
                                  "--count", std::to_string(m.count)};
    if (m.baud > 0) args.insert(args.end(), {"--baud", std::to_string(m.baud)});
    if (m.cpu) args.insert(args.end(), {"--log", (work / "LOG").string()});
    process_ = std::make_unique<e2e::ChildProcess>(
        e2e::ProcessSpec{QM7SIM_PATH, args, work.path(), e2e::baseEnvironment(work.path()), output_.slave()});
    output_.closeSlave();
    const auto deadline = Clock::now() + 10s;
    while (text_.find("instrument on") == std::string::npos)
      if (Clock::now() > deadline || !output_.read(text_, 100ms)) throw LegFailure{"qm7sim did not start: " + text_};
  }

  std::string link() const { return (work_ / "LINK").string(); }
  bool done() { return !process_->running(); }
  void awaitEnd(Milliseconds limit) {
    if (!process_->wait(limit)) throw LegFailure{"qm7sim did not finish the transfer in time"};
  }
  // The program has reopened the line: the transfer is about to start.
  bool reopened() const { return work_.exists("LOG") && work_.read("LOG").find(" reopened") != std::string::npos; }

  LegResult figures() const {
    if (!work_.exists("REPORT")) throw LegFailure{"qm7sim wrote no report"};
    std::map<std::string, std::string> values;
    std::istringstream in(work_.read("REPORT"));
    for (std::string line; std::getline(in, line);)
      if (const auto eq = line.find('='); eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    if (values["outcome"] != "complete") throw LegFailure{"the transfer ended " + values["outcome"]};
    LegResult r;
    r.transferSeconds = std::stod(values["transfer_seconds"]);
    if (values.count("wire_seconds")) r.wireSeconds = std::stod(values["wire_seconds"]);
    return r;
  }

 private:
  const e2e::WorkDir& work_;
  e2e::Pty output_;
  std::string text_;
  std::unique_ptr<e2e::ChildProcess> process_;
};

// User plus system time of a process so far, from /proc/<pid>/stat.
double CpuSeconds(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // the name may hold blanks
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stod(field);  // fields 14 and 15: utime, stime
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

void Expect(const ::testing::AssertionResult& shown, const std::string& what) {
  if (!shown) throw LegFailure{what};
}

// The start-up questions answered with Enter, then main menu item 1, then
// Enter at message 5 after the wake-up, as an operator does.
void StartTransfer(e2e::TerminalSession& s, const e2e::LanguageFile& msg) {
  for (const int question : {17, 18, 21}) {
    Expect(s.waitUntil("message " + std::to_string(question),
                       [&] { return s.row(kPromptRow).rfind(msg(question), 0) == 0; }),
           "qmlink did not ask start-up question " + std::to_string(question));
    Expect(s.settle(), "qmlink did not settle");
    s.press(e2e::Key::Enter);
  }
  Expect(s.waitUntil("the main menu", [&] { return s.row(kBottomRow).rfind(msg(12), 0) == 0; }),
         "qmlink did not show the main menu");
  Expect(s.settle(), "qmlink did not settle");
  s.type("1");
  Expect(s.waitForTextOnRow(kBottomRow, msg(5)), "qmlink did not ask for Enter after the wake-up (message 5)");
  Expect(s.settle(), "qmlink did not settle");
  s.press(e2e::Key::Enter);
}

}  // namespace

LegResult RunBaselineLeg(const Measure& m) {
  try {
    e2e::WorkDir work(false);
    Simulator sim(work, m);
    e2e::ChildProcess baseline(e2e::ProcessSpec{BASELINE_PATH, {sim.link()}, work.path(), e2e::baseEnvironment(work.path())});
    sim.awaitEnd(TransferLimit(m));
    const auto status = baseline.wait(5s);
    if (!status || status->code != 0) throw LegFailure{"transfer_baseline failed"};
    return sim.figures();
  } catch (const LegFailure& f) {
    return Failed(f.why);
  }
}

LegResult RunQmlinkLeg(const Measure& m) {
  try {
    e2e::WorkDir work(true);
    Simulator sim(work, m);
    work.write("QMLINK.CFG", work.read("QMLINK.CFG") + "COM1=" + sim.link() + "\r\n");
    const e2e::LanguageFile msg(work / "QM7ENG.TXT");
    e2e::TerminalSession s(QMLINK_PATH, e2e::SessionOptions(work.path()));
    StartTransfer(s, msg);

    // The waits keep reading qmlink's screen, so it never blocks on its output.
    std::optional<double> cpuAtStart;
    if (m.cpu) {
      Expect(s.waitUntil("the reopening", [&] { return sim.reopened(); }, 10s), "qmlink did not reopen the line");
      cpuAtStart = CpuSeconds(s.pid());
    }
    Expect(s.waitUntil("the end of the transfer", [&] { return sim.done(); }, TransferLimit(m)),
           "the transfer did not end in time");
    LegResult r = sim.figures();
    if (cpuAtStart) r.cpuSeconds = CpuSeconds(s.pid()) - *cpuAtStart;
    return r;
  } catch (const LegFailure& f) {
    return Failed(f.why);
  }
}

}  // namespace bench

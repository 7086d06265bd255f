#include "bench_legs.h"

#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>
#include <utility>
#include <vector>

#include "harness/child_process.h"
#include "harness/item_file.h"
#include "harness/pty.h"
#include "harness/terminal_session.h"
#include "harness/work_dir.h"

namespace bench {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::milliseconds;

namespace {

// qmlink's screen with the installation's setup.
constexpr int kPromptRow = 10;
constexpr int kBottomRow = 25;

// The simulator's pause between the program's reopening and the first byte:
// time for the benchmark to read the program's run time before the transfer.
// Well inside the program's 0.5 s for the first byte.
constexpr int kSettleMs = 250;

// Generous: every byte and its acknowledgement, at the line rate or at a
// slow machine's pty round trip, and the program's own pauses.
Milliseconds TransferLimit(const Measure& m) {
  const double bytes = 34.0 + 2.0 * m.count;
  const double perByte = (m.baud > 0 ? 20.0 / m.baud : 0) + 0.002;
  return Milliseconds(30000 + static_cast<long>(bytes * perByte * 2000));
}

// The run time of a process so far, also of one that has ended and is not
// yet reaped: the scheduler's own count in nanoseconds, which user plus
// system time are taken from (those only in clock ticks, the fallback).
double CpuSeconds(int pid) {
  const std::string proc = "/proc/" + std::to_string(pid);
  std::ifstream schedstat(proc + "/schedstat");
  if (double ns = 0; schedstat >> ns) return ns / 1e9;
  std::ifstream in(proc + "/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (stat.rfind(')') == std::string::npos) throw LegFailure{"no run time for process " + std::to_string(pid)};
  std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // the name may hold blanks
  std::string field;
  double ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i >= 14) ticks += std::stod(field);  // fields 14 and 15: utime, stime
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

IoCalls IoCallsOf(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/io");
  IoCalls calls;
  bool reads = false, writes = false;
  for (std::string name; in >> name;) {
    if (name == "syscr:") reads = static_cast<bool>(in >> calls.reads);
    else if (name == "syscw:") writes = static_cast<bool>(in >> calls.writes);
  }
  if (!reads || !writes) throw LegFailure{"no read and write counts for process " + std::to_string(pid)};
  return calls;
}

bool Traced(int pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind("TracerPid:", 0) == 0) return std::stol(line.substr(10)) != 0;
  return false;
}

// The rows of `strace -c`: "% time  seconds  usecs/call  calls  [errors]  syscall".
std::map<std::string, long> ParseStraceSummary(const std::string& text) {
  std::map<std::string, long> calls;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::vector<std::string> f;
    for (std::string w; fields >> w;) f.push_back(w);
    if (f.size() < 5 || f[0] == "%" || f[0].find("---") == 0) continue;
    try {
      calls[f.back()] = std::stol(f[3]);
    } catch (const std::exception&) {
    }
  }
  return calls;
}

void Expect(const ::testing::AssertionResult& shown, const std::string& what) {
  if (!shown) throw LegFailure{what};
}

}  // namespace

// The simulator, started on a link in a work directory of its own; waits
// until it is ready.
class Simulator {
 public:
  Simulator(bool withInstallation, const Measure& m) : work_(withInstallation), output_(25, 200) {
    // The log only tells of the reopening: with --report it holds no bytes.
    std::vector<std::string> args{"--link", link(), "--once", "--report", (work_ / "REPORT").string(), "--log",
                                  (work_ / "LOG").string(), "--settle", std::to_string(kSettleMs), "--width", "2",
                                  "--count", std::to_string(m.count)};
    if (m.baud > 0) args.insert(args.end(), {"--baud", std::to_string(m.baud)});
    process_ = std::make_unique<e2e::ChildProcess>(
        e2e::ProcessSpec{QM7SIM_PATH, args, work_.path(), e2e::baseEnvironment(work_.path()), output_.slave()});
    output_.closeSlave();
    const auto deadline = Clock::now() + 10s;
    std::string text;
    while (text.find("instrument on") == std::string::npos)
      if (Clock::now() > deadline || !output_.read(text, 100ms)) throw LegFailure{"qm7sim did not start: " + text};
  }

  const e2e::WorkDir& work() const { return work_; }
  std::string link() const { return (work_ / "LINK").string(); }
  bool done() { return !process_->running(); }
  void awaitEnd(Milliseconds limit) {
    if (!process_->wait(limit)) throw LegFailure{"qm7sim did not finish the transfer in time"};
  }
  // The program has reopened the line: the transfer starts kSettleMs later.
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
    r.bytes = std::stol(values["bytes_sent"]);
    if (values.count("wire_seconds")) r.wireSeconds = std::stod(values["wire_seconds"]);
    return r;
  }

 private:
  e2e::WorkDir work_;
  e2e::Pty output_;
  std::unique_ptr<e2e::ChildProcess> process_;
};

bool SchedstatAvailable() { return std::ifstream("/proc/self/schedstat").good(); }

// strace attached to a running program, counting its system calls (and its
// threads' and children's) until it is told to stop.
class Tracer {
 public:
  Tracer(const std::string& strace, int pid, const e2e::WorkDir& work) : work_(work) {
    process_ = std::make_unique<e2e::ChildProcess>(e2e::ProcessSpec{
        strace, {"-c", "-f", "-q", "-o", (work_ / "STRACE").string(), "-p", std::to_string(pid)}, work_.path(),
        e2e::baseEnvironment(work_.path())});
    // The transfer starts kSettleMs after the reopening: attached well before.
    const auto until = Clock::now() + 2s;
    while (!Traced(pid))
      if (Clock::now() > until || !process_->running()) throw LegFailure{"strace did not attach"};
  }
  std::map<std::string, long> stop() {
    process_->signal(SIGINT);  // detaches and writes the summary; already done when the program has ended
    if (!process_->wait(10s)) throw LegFailure{"strace did not end"};
    if (!work_.exists("STRACE")) throw LegFailure{"strace wrote no summary"};
    auto calls = ParseStraceSummary(work_.read("STRACE"));
    if (!calls.count("total")) throw LegFailure{"no total in the strace summary"};
    return calls;
  }

 private:
  const e2e::WorkDir& work_;
  std::unique_ptr<e2e::ChildProcess> process_;
};

Leg::Leg(const Measure& m, bool withInstallation)
    : measure_(m), sim_(std::make_unique<Simulator>(withInstallation, m)) {}

Leg::~Leg() = default;

void Leg::startTracer() {
  if (!measure_.strace.empty()) tracer_ = std::make_unique<Tracer>(measure_.strace, programPid(), sim_->work());
}

bool Leg::step() {
  if (cpuAtEnd_ >= 0) return false;
  // Short steps until the reopening: the start is read well before the first byte.
  pass(cpuAtStart_ < 0 ? 5ms : 20ms);
  if (cpuAtStart_ < 0) {
    if (sim_->reopened()) {
      cpuAtStart_ = CpuSeconds(programPid());
      ioAtStart_ = IoCallsOf(programPid());
      startTracer();
      deadline_ = Clock::now() + TransferLimit(measure_);
    } else if (Clock::now() > deadline_) {
      throw LegFailure{"the program did not reopen the line"};
    }
    return true;
  }
  if (!finished()) {
    if (Clock::now() > deadline_) throw LegFailure{"the transfer did not end in time"};
    return true;
  }
  cpuAtEnd_ = CpuSeconds(programPid());
  ioAtEnd_ = IoCallsOf(programPid());
  return false;
}

LegResult Leg::figures() {
  LegResult r = sim_->figures();
  r.cpuSeconds = cpuAtEnd_ - cpuAtStart_;
  r.ioCalls = {ioAtEnd_.reads - ioAtStart_.reads, ioAtEnd_.writes - ioAtStart_.writes};
  if (tracer_) r.tracedCalls = std::exchange(tracer_, nullptr)->stop();
  return r;
}

namespace {

class LoopLeg : public Leg {
 public:
  explicit LoopLeg(const Measure& m) : Leg(m, false) {}

  void go() override {
    loop_ = std::make_unique<e2e::ChildProcess>(
        e2e::ProcessSpec{BASELINE_PATH, {sim_->link()}, sim_->work().path(), e2e::baseEnvironment(sim_->work().path())});
    deadline_ = Clock::now() + 10s;
  }

  LegResult result() override {
    const auto status = loop_->wait(5s);
    if (!status || status->code != 0) throw LegFailure{"transfer_baseline failed"};
    sim_->awaitEnd(5s);
    return figures();
  }

 protected:
  void pass(Milliseconds time) override {
    // Readable once the loop has ended: its run time is read before it is reaped.
    pollfd ended{loop_->exitFd(), POLLIN, 0};
    poll(&ended, 1, static_cast<int>(time.count()));
  }
  int programPid() const override { return loop_->pid(); }
  bool finished() override {
    pollfd ended{loop_->exitFd(), POLLIN, 0};
    return poll(&ended, 1, 0) == 1;
  }

 private:
  std::unique_ptr<e2e::ChildProcess> loop_;
};

class QmlinkLeg : public Leg {
 public:
  explicit QmlinkLeg(const Measure& m) : Leg(m, true) {}

  // The start-up questions answered with Enter, then main menu item 1, up
  // to message 5 after the wake-up, as an operator does.
  void prepare() override {
    const e2e::WorkDir& work = sim_->work();
    work.write("QMLINK.CFG", work.read("QMLINK.CFG") + "COM1=" + sim_->link() + "\r\n");
    const e2e::LanguageFile msg(work / "QM7ENG.TXT");
    session_ = std::make_unique<e2e::TerminalSession>(measure_.qmlink.empty() ? QMLINK_PATH : measure_.qmlink,
                                                      e2e::SessionOptions(work.path()));
    e2e::TerminalSession& s = *session_;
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
  }

  void go() override {
    session_->press(e2e::Key::Enter);
    deadline_ = Clock::now() + 10s;
  }

  LegResult result() override { return figures(); }

 protected:
  // Reading qmlink's screen meanwhile, so that it never blocks on its output.
  // At the end qmlink goes on to its next screen: its run time is read as
  // soon as the simulator has finished, a few milliseconds of drawing later
  // at most.
  // In short passes, so that the end is read within a few milliseconds.
  void pass(Milliseconds time) override {
    for (const auto until = Clock::now() + time; Clock::now() < until && !sim_->done();) session_->pass(2ms);
  }
  int programPid() const override { return session_->pid(); }
  bool finished() override { return sim_->done(); }

 private:
  std::unique_ptr<e2e::TerminalSession> session_;
};

}  // namespace

std::unique_ptr<Leg> MakeLoopLeg(const Measure& m) { return std::make_unique<LoopLeg>(m); }
std::unique_ptr<Leg> MakeQmlinkLeg(const Measure& m) { return std::make_unique<QmlinkLeg>(m); }

}  // namespace bench

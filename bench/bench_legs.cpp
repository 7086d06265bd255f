#include "bench_legs.h"

#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <thread>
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
  // Readable once the simulator has ended.
  int exitFd() const { return process_->exitFd(); }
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
  // Detaches and writes the summary; already done when the program has ended.
  void detach() { process_->signal(SIGINT); }
  std::map<std::string, long> stop() {
    detach();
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

// Waits on a thread of its own for a descriptor that tells the end of the
// transfer and reads the program's run time and calls at that moment: the
// benchmark's steps (another leg's, a screen to read) may take milliseconds,
// while the program goes on after the transfer (qmlink draws its next screen,
// qmdata writes the data file).
class EndWatch {
 public:
  EndWatch(int pid, int endFd, Clock::time_point deadline, std::function<void()> atEnd)
      : end_(dup(endFd)), stop_(eventfd(0, EFD_CLOEXEC)) {
    if (end_ < 0 || stop_ < 0) {
      closeFds();
      throw LegFailure{"no descriptors to watch the end of the transfer"};
    }
    thread_ = std::thread([this, pid, deadline, atEnd = std::move(atEnd)] { watch(pid, deadline, atEnd); });
  }
  ~EndWatch() {
    const std::uint64_t one = 1;
    (void)!::write(stop_, &one, sizeof one);
    thread_.join();
    closeFds();
  }
  EndWatch(const EndWatch&) = delete;
  EndWatch& operator=(const EndWatch&) = delete;

  bool done() const { return done_.load(std::memory_order_acquire); }
  // Once done(): the figures, or why there are none.
  double cpu = 0;
  IoCalls io;
  std::string error;

 private:
  void watch(int pid, Clock::time_point deadline, const std::function<void()>& atEnd) {
    pollfd fds[2] = {{end_, POLLIN, 0}, {stop_, POLLIN, 0}};
    int ready = -1;
    while (ready < 0) {
      const auto left = std::chrono::ceil<Milliseconds>(deadline - Clock::now());
      ready = poll(fds, 2, static_cast<int>(std::max<Milliseconds::rep>(0, left.count())));
      if (ready < 0 && errno != EINTR) break;
    }
    if (fds[1].revents != 0) return;  // the leg is given up
    if (ready <= 0) {
      error = "the transfer did not end in time";
    } else {
      try {
        cpu = CpuSeconds(pid);
        io = IoCallsOf(pid);
      } catch (const LegFailure& f) {
        error = f.why;
      }
      atEnd();
    }
    done_.store(true, std::memory_order_release);
  }
  void closeFds() {
    if (end_ >= 0) close(end_);
    if (stop_ >= 0) close(stop_);
  }

  int end_, stop_;
  std::atomic<bool> done_{false};
  std::thread thread_;
};

Leg::Leg(const Measure& m, bool withInstallation)
    : measure_(m), sim_(std::make_unique<Simulator>(withInstallation, m)) {}

Leg::~Leg() = default;

void Leg::pass(Milliseconds time) { poll(nullptr, 0, static_cast<int>(time.count())); }

void Leg::startTracer() {
  if (!measure_.strace.empty()) tracer_ = std::make_unique<Tracer>(measure_.strace, programPid(), sim_->work());
}

bool Leg::step() {
  if (ended_) return false;
  // Short steps until the reopening: the start is read well before the first byte.
  pass(watch_ ? 20ms : 5ms);
  if (!watch_) {
    if (sim_->reopened()) {
      cpuAtStart_ = CpuSeconds(programPid());
      ioAtStart_ = IoCallsOf(programPid());
      startTracer();
      watch_ = std::make_unique<EndWatch>(programPid(), endFd(), Clock::now() + TransferLimit(measure_), [this] {
        if (tracer_) tracer_->detach();
      });
    } else if (Clock::now() > deadline_) {
      throw LegFailure{"the program did not reopen the line"};
    }
    return true;
  }
  if (!watch_->done()) return true;
  if (!watch_->error.empty()) throw LegFailure{watch_->error};
  ended_ = true;
  return false;
}

bool Leg::transferEnded() const { return ended_ || (watch_ && watch_->done()); }

LegResult Leg::figures() {
  LegResult r = sim_->figures();
  r.cpuSeconds = watch_->cpu - cpuAtStart_;
  r.ioCalls = {watch_->io.reads - ioAtStart_.reads, watch_->io.writes - ioAtStart_.writes};
  if (tracer_) r.tracedCalls = std::exchange(tracer_, nullptr)->stop();
  return r;
}

const char* SideName(Side side) { return side == Side::Qmdata ? "qmdata" : "qmlink"; }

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
  int programPid() const override { return loop_->pid(); }
  // Readable once the loop has ended: its run time is read before it is reaped.
  int endFd() override { return loop_->exitFd(); }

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
    session_ = std::make_unique<e2e::TerminalSession>(measure_.program.empty() ? QMLINK_PATH : measure_.program,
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
  void pass(Milliseconds time) override {
    for (const auto until = Clock::now() + time; Clock::now() < until && !transferEnded();) session_->pass(2ms);
  }
  int programPid() const override { return session_->pid(); }
  // qmlink goes on to its next screen: its run time is read the moment its
  // simulator has ended, after the last acknowledgement and the report.
  int endFd() override { return sim_->exitFd(); }

 private:
  std::unique_ptr<e2e::TerminalSession> session_;
};

// qmdata read with no terminal: standard input /dev/null, its messages in a
// file, the setup of the work directory, the simulator's link as the device.
class QmdataLeg : public Leg {
 public:
  explicit QmdataLeg(const Measure& m) : Leg(m, true) {}
  ~QmdataLeg() override {
    if (closes_ >= 0) close(closes_);
  }

  void go() override {
    const e2e::WorkDir& work = sim_->work();
    // The shell only places the descriptors and becomes qmdata (the same process).
    const std::string qmdata = measure_.program.empty() ? QMDATA_PATH : measure_.program;
    program_ = std::make_unique<e2e::ChildProcess>(e2e::ProcessSpec{
        "/bin/sh",
        {"-c", "exec \"$0\" \"$@\" </dev/null >MESSAGES 2>&1", qmdata, "read", "--quiet", "--setup",
         work.path().string(), "-o", (work / kOutput).string(), "--port", sim_->link()},
        work.path(),
        e2e::baseEnvironment(work.path())});
    deadline_ = Clock::now() + 10s;
  }

  LegResult result() override {
    const e2e::WorkDir& work = sim_->work();
    const auto status = program_->wait(30s);
    if (!status || status->code != 0)
      throw LegFailure{"qmdata read failed: " + (work.exists("MESSAGES") ? work.read("MESSAGES") : std::string())};
    if (!work.exists(kOutput)) throw LegFailure{"qmdata read wrote no data file"};
    sim_->awaitEnd(5s);
    return figures();
  }

 protected:
  int programPid() const override { return program_->pid(); }
  // qmdata's close of the line, right after the last acknowledgement; the
  // data file's layout and writing come after it and stay out.
  int endFd() override {
    closes_ = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (closes_ < 0 || inotify_add_watch(closes_, sim_->link().c_str(), IN_CLOSE_WRITE) < 0)
      throw LegFailure{"cannot watch the line for qmdata's close"};
    return closes_;
  }

 private:
  static constexpr const char* kOutput = "out.DAT";
  std::unique_ptr<e2e::ChildProcess> program_;
  int closes_ = -1;
};

}  // namespace

std::unique_ptr<Leg> MakeLoopLeg(const Measure& m) { return std::make_unique<LoopLeg>(m); }
std::unique_ptr<Leg> MakeSideLeg(const Measure& m) {
  if (m.side == Side::Qmdata) return std::make_unique<QmdataLeg>(m);
  return std::make_unique<QmlinkLeg>(m);
}

}  // namespace bench

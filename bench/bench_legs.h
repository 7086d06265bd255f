#pragma once
// One leg of the transfer benchmark: the simulator with --once and --report,
// and a program side on its line (the minimal loop, qmlink driven through its
// menus, or qmdata read). A leg runs in steps, so that two legs can run side
// by side.
#include <chrono>
#include <map>
#include <memory>
#include <string>

namespace bench {

// The program measured against the minimal loop.
enum class Side { Qmlink, Qmdata };

const char* SideName(Side side);

struct Measure {
  int count = 20000;  // two-byte readings
  int baud = 0;       // 0: no line timing
  // Counts every system call of the program under `strace -c -f`, attached
  // at the reopening and detached at the end (the run time is then no figure).
  std::string strace;  // the program's path; empty: not counted
  Side side = Side::Qmlink;
  std::string program;  // the measured side's binary; empty: the one built with the bench
};

// The read and write calls of a process as the kernel counts them
// (/proc/PID/io syscr and syscw: read, readv, pread and the like, and their
// write kin; poll() and the rest are not in them).
struct IoCalls {
  long reads = 0, writes = 0;
};

struct LegResult {
  double transferSeconds = 0;
  double wireSeconds = 0;
  long bytes = 0;  // the instrument's bytes, each of them acknowledged
  // The program's own run time as the kernel accounts it, from the reopening
  // of the line to the end of the transfer.
  double cpuSeconds = 0;
  IoCalls ioCalls;  // over the same span
  // Every system call over that span by name, with "total", when counted.
  std::map<std::string, long> tracedCalls;

  double cpuPerByte() const { return perByte(cpuSeconds); }
  double perByte(double figure) const { return bytes > 0 ? figure / static_cast<double>(bytes) : 0; }
};

// Why a leg could not run to a complete transfer.
struct LegFailure {
  std::string why;
};

class Simulator;
class Tracer;
class EndWatch;

class Leg {
 public:
  virtual ~Leg();
  // What comes before the last step of the wake-up (qmlink's start-up and menus).
  virtual void prepare() {}
  // The program goes on: the loop or qmdata starts, qmlink gets Enter at
  // message 5. The transfer follows 2 s later (qmdata: 2.25 s).
  virtual void go() = 0;
  // Lets a few milliseconds pass and takes note of the transfer's start;
  // false once the transfer is over. The end is read by a thread of its own
  // the moment it comes, whatever the steps do meanwhile.
  bool step();
  // The figures, once step() has returned false.
  virtual LegResult result() = 0;

 protected:
  // The simulator in a work directory of its own (with qmlink's installation
  // files, where qmlink and qmdata find their setup, or without).
  Leg(const Measure& m, bool withInstallation);
  // Lets `time` go by (qmlink: reading its screen meanwhile).
  virtual void pass(std::chrono::milliseconds time);
  virtual int programPid() const = 0;
  // Called at the reopening: a descriptor that becomes readable at the end of
  // the transfer (the loop has ended, qmlink's simulator has, qmdata has
  // closed the line). Stays the leg's; the watch takes a copy.
  virtual int endFd() = 0;
  // Whether the end of the transfer has been read.
  bool transferEnded() const;
  // The simulator's figures with the run time measured.
  LegResult figures();

  const Measure measure_;
  std::unique_ptr<Simulator> sim_;
  std::chrono::steady_clock::time_point deadline_;
  double cpuAtStart_ = -1;
  IoCalls ioAtStart_;

 private:
  void startTracer();
  std::unique_ptr<Tracer> tracer_;
  std::unique_ptr<EndWatch> watch_;  // after tracer_: ends first, it detaches the tracer
  bool ended_ = false;
};

// Whether the run time comes from /proc/PID/schedstat (else /proc/PID/stat).
bool SchedstatAvailable();

std::unique_ptr<Leg> MakeLoopLeg(const Measure& m);
// qmlink or qmdata, as m.side says.
std::unique_ptr<Leg> MakeSideLeg(const Measure& m);

}  // namespace bench

#pragma once
// Test doubles of the platform: a virtual clock that never sleeps, scripted
// keys on that clock, files in memory, and recorders for sound, shell,
// display and printer. FakePlatform bundles them.
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/fake/fake_serial.h"
#include "platform/platform.h"

namespace qm::fake {

using std::chrono::milliseconds;

// Raised when the program waits for a key that the script does not hold.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("key script exhausted") {}
};

class FakeClock : public Clock {
 public:
  std::int64_t localSeconds() override { return startSeconds + now.count() / 1000; }
  milliseconds monotonic() override { return now; }
  void sleepFor(milliseconds d) override {
    if (d.count() > 0) now += d;
    sleeps.push_back(d);
  }
  milliseconds now{0};
  std::int64_t startSeconds = 1766200000;  // a December 2025 afternoon, local
  std::vector<milliseconds> sleeps;
};

class FakeKeyboard : public Keyboard {
 public:
  explicit FakeKeyboard(FakeClock& clock) : clock_(clock) {}
  // Keys typed ahead, available at once (a flush of the type-ahead takes them).
  void type(const std::string& keys);
  void key(const std::string& key) { keys_.push_back({clock_.now, key, false}); }
  // Keys pressed one by one while the program waits for a key: a look at the
  // type-ahead does not see them, a wait takes the next one.
  void press(const std::string& keys);
  void pressKey(const std::string& key) { keys_.push_back({clock_.now, key, true}); }
  // A typed character the program cannot take, pressed like a key.
  void pressRefused() { pressKey(kRefusedKey); }
  // A key that arrives `after` the last scheduled one (or from now).
  void keyAfter(milliseconds after, const std::string& key);
  std::optional<std::string> pollKey(milliseconds timeout) override;
  size_t pending() const { return keys_.size(); }

 private:
  struct Timed { milliseconds at; std::string key; bool onWait; };
  FakeClock& clock_;
  std::deque<Timed> keys_;
};

class FakeDisplay : public Display {
 public:
  bool canShowColour() override { return colour; }
  void present(const ScreenBuffer& screen) override {
    ++presents;
    shown = screen;
    if (onPresent) onPresent(screen);
  }
  void suspend() override { ++suspends; }
  void resume() override { ++resumes; }
  bool colour = true;
  int presents = 0, suspends = 0, resumes = 0;
  ScreenBuffer shown;  // as last presented: what the operator saw at the last key wait or pause
  std::function<void(const ScreenBuffer&)> onPresent;  // called after each presentation
};

class FakeFiles : public FileSystem {
 public:
  std::string readFile(const std::string& dosName) override;
  void writeFile(const std::string& dosName, std::string_view content) override;
  bool createFile(const std::string& dosName, std::string_view content) override;
  bool exists(const std::string& dosName) override;
  std::vector<DirEntry> listEntries(const std::string& dosPattern) override;
  std::int64_t bytesFree(const std::string&) override { return freeBytes; }
  void removeLeftovers(const std::string&) override {}  // writes here leave nothing behind
  std::string workingDirectory() override { return directory; }
  // Below `directory`, "\" as "/"; a name with a drive letter leads nowhere here.
  std::string hostPath(const std::string& dosName) override;

  std::map<std::string, std::string> files;  // by upper-case DOS name
  std::set<std::string> directories;         // upper-case DOS names, listed as directories
  std::map<std::string, int> failRead;       // name -> error number raised on read
  std::map<std::string, int> failWrite;      // name -> error number raised on write
  std::vector<std::string> reads;            // names read (or tried), in order
  std::vector<std::string> writes;           // names written, in order
  std::int64_t freeBytes = 1000000;
  std::string directory = "/home/operator/qm";  // the working directory's host name
  // Runs inside createFile just before it looks at the name: another program
  // making the file at the last moment.
  std::function<void(const std::string& name)> beforeCreate;
  // The n-th call of writeFile or createFile (counting from 1) fails with
  // failingWriteError and writes nothing.
  int failingWrite = 0;
  int failingWriteError = 61;
  int writeCalls = 0;

 private:
  void countWrite();
};

class FakeSpeaker : public Speaker {
 public:
  void tone(int frequencyHz, int durationMs) override { tones.push_back({frequencyHz, durationMs}); }
  struct Tone { int frequency, duration; };
  std::vector<Tone> tones;
};

class FakeShell : public CommandInterpreter {
 public:
  void run() override {
    ++runs;
    if (onRun) onRun();
  }
  int runs = 0;
  std::function<void()> onRun;
};

class FakePrinter : public PrinterPort {
 public:
  void open(const std::string& portName, const PrintRun& run = {}) override;
  void write(std::string_view bytes) override;
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  std::string madeFile() const override { return made; }
  bool runBeginsNewPaper() const override { return open_ && newPaper; }
  std::string made;  // what madeFile() returns, set by a test
  bool newPaper = false;  // whether each run begins new paper, set by a test
  std::string bytes;
  std::vector<std::string> writes;  // each write's bytes, in order
  std::string openedPort;
  PrintRun openedRun;
  int failOpen = 0, failWrite = 0;  // error numbers to raise, 0 for none
  size_t failWritesFrom = 0;        // failWrite is raised from this write on (counted from 0)

 private:
  bool open_ = false;
  size_t attempts_ = 0;
};

struct FakePlatform {
  FakeClock clock;
  FakeKeyboard keys{clock};
  FakeDisplay display;
  FakeFiles files;
  FakeSpeaker speaker;
  FakeShell shell;
  FakePrinter printer;
  FakeSerialLine serial{clock};
  Platform platform{display, keys, clock, files, speaker, shell, printer, serial};
};

}  // namespace qm::fake

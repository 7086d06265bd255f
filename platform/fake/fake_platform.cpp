/*
 * Plays the keyboard, the files and the printer in memory, from scripted input and with recorded
 * output. The keyboard hands out queued keys and moves the clock's time forward instead of
 * waiting. Files are kept under capital names, and the printer collects what is written to it.
 * Files and printer can be set to throw chosen error numbers as RunTimeError.
 */
#include "platform/fake/fake_platform.h"

#include <algorithm>

#include "platform/runtime_error.h"

namespace qm::fake {
namespace {

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// DOS wildcard match of one name ("*" any run, "?" one character).
bool matches(const char* pattern, const char* name) {
  if (*pattern == 0) return *name == 0;
  // The star first stands for nothing, then takes one character of the name and is tried again.
  // Letters are compared exactly, so the caller puts both sides into capitals.
  if (*pattern == '*') return matches(pattern + 1, name) || (*name && matches(pattern, name + 1));
  if (*name && (*pattern == '?' || *pattern == *name)) return matches(pattern + 1, name + 1);
  return false;
}

}  // namespace

void FakeKeyboard::type(const std::string& keys) {
  for (char c : keys) key(std::string(1, c));
}

void FakeKeyboard::press(const std::string& keys) {
  for (char c : keys) pressKey(std::string(1, c));
}

void FakeKeyboard::keyAfter(milliseconds after, const std::string& key) {
  // The delay counts from the later of now and the last queued key: with the clock at 100 and the
  // last key at 250, a delay of 50 gives 300.
  milliseconds base = keys_.empty() ? clock_.now : std::max(clock_.now, keys_.back().at);
  keys_.push_back({base + after, key, false});
}

std::optional<std::string> FakeKeyboard::pollKey(milliseconds timeout) {
  if (!keys_.empty() && keys_.front().onWait) {
    // Such a key is given only to a call that is ready to wait. A poll with a zero time-out finds
    // nothing, and the keys queued behind it are held back too.
    if (timeout.count() == 0) return std::nullopt;
    std::string k = keys_.front().key;
    keys_.pop_front();
    return k;
  }
  if (!keys_.empty() && keys_.front().at <= clock_.now) {
    std::string k = keys_.front().key;
    keys_.pop_front();
    return k;
  }
  if (timeout.count() < 0) {
    // A negative time-out means waiting without limit, which could never end with no key left.
    if (keys_.empty()) throw ScriptExhausted();
    // Jumping to the key's due time makes it available, so the nested poll returns it at once.
    clock_.now = keys_.front().at;
    return pollKey(milliseconds{0});
  }
  // A key due exactly at the limit still arrives: at time 100 with a time-out of 50, a key at 150
  // is delivered, one at 151 is not.
  if (!keys_.empty() && keys_.front().at <= clock_.now + timeout) {
    clock_.now = keys_.front().at;
    return pollKey(milliseconds{0});
  }
  clock_.now += timeout;
  return std::nullopt;
}

std::string FakeFiles::readFile(const std::string& dosName) {
  std::string name = upper(dosName);
  // Logged before the checks, so failed reads appear as well; `writes` lists only those that
  // succeeded.
  reads.push_back(name);
  if (auto f = failRead.find(name); f != failRead.end()) throw RunTimeError(static_cast<ErrorNumber>(f->second));
  auto it = files.find(name);
  if (it == files.end()) throw RunTimeError(kFileNotFound);
  return it->second;
}

void FakeFiles::countWrite() {
  // writeFile and createFile share this count. The comparison is for equality, so just the one
  // call with that number fails and later ones go on.
  if (++writeCalls == failingWrite) throw RunTimeError(static_cast<ErrorNumber>(failingWriteError));
}

void FakeFiles::writeFile(const std::string& dosName, std::string_view content) {
  std::string name = upper(dosName);
  // An error set for the name is thrown before the call is counted and before the stored content
  // changes.
  if (auto f = failWrite.find(name); f != failWrite.end()) throw RunTimeError(static_cast<ErrorNumber>(f->second));
  countWrite();
  files[name] = std::string(content);
  writes.push_back(name);
}

bool FakeFiles::createFile(const std::string& dosName, std::string_view content) {
  std::string name = upper(dosName);
  if (auto f = failWrite.find(name); f != failWrite.end()) throw RunTimeError(static_cast<ErrorNumber>(f->second));
  countWrite();
  // Runs ahead of the existence test, so a file the hook adds under this name makes the call
  // return false.
  if (beforeCreate) beforeCreate(name);
  if (files.count(name) || directories.count(name)) return false;
  files[name] = std::string(content);
  writes.push_back(name);
  return true;
}

bool FakeFiles::exists(const std::string& dosName) { return files.count(upper(dosName)) != 0; }

std::string FakeFiles::hostPath(const std::string& dosName) {
  if (dosName.find(':') != std::string::npos) return {};
  std::string path = directory + "/";
  // Dropping a leading backslash gives "\DATA\X" and "DATA\X" the same path. Letters keep their
  // case here.
  for (char c : dosName.starts_with('\\') ? dosName.substr(1) : dosName) path += c == '\\' ? '/' : c;
  return path;
}

std::vector<DirEntry> FakeFiles::listEntries(const std::string& dosPattern) {
  std::string pattern = upper(dosPattern);
  std::string dir, namePattern = pattern;
  if (auto slash = pattern.find_last_of("\\:"); slash != std::string::npos) {
    // The separator stays with the directory: "DATA\*.DAT" splits into "DATA\" and "*.DAT".
    dir = pattern.substr(0, slash + 1);
    namePattern = pattern.substr(slash + 1);
  }
  std::vector<DirEntry> entries;
  const auto add = [&](const std::string& name, bool isDirectory) {
    if (name.compare(0, dir.size(), dir) != 0) return;
    std::string base = name.substr(dir.size());
    // A backslash left in the rest means the entry lies in a deeper directory: for "DATA\",
    // "DATA\OLD\X.DAT" is passed over.
    if (base.find('\\') == std::string::npos && matches(namePattern.c_str(), base.c_str()))
      entries.push_back({base, isDirectory});
  };
  for (const auto& [name, content] : files) add(name, false);
  for (const auto& name : directories) add(name, true);
  // Mixes files and directories into one order by name.
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
  return entries;
}

void FakePrinter::open(const std::string& portName, const PrintRun& run) {
  // A refused open leaves the recorded port and run as they were.
  if (failOpen) throw RunTimeError(static_cast<ErrorNumber>(failOpen));
  openedPort = portName;
  openedRun = run;
  open_ = true;
}

void FakePrinter::write(std::string_view b) {
  // Refused calls count too, and the numbering starts at 0: with `failWritesFrom` at 2 and
  // `failWrite` set, two writes succeed and the later ones fail.
  const size_t attempt = attempts_++;
  if (failWrite && attempt >= failWritesFrom) throw RunTimeError(static_cast<ErrorNumber>(failWrite));
  bytes.append(b);
  // `bytes` joins all output, while `writes` keeps where each call began and ended.
  writes.emplace_back(b);
}

}  // namespace qm::fake

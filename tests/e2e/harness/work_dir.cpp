/*
 * Gives a test its own temporary directory, optionally filled from the installation, and edits
 * files in it. The editing methods read the whole file, change the text in memory and write it
 * back, so a program writing the same file at that moment could lose its changes. File access is
 * binary throughout, which keeps CR LF line ends and code page bytes as they are. The destructor
 * deletes the directory unless the test failed or asked to keep it.
 */
#include "harness/work_dir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "harness/item_file.h"

namespace fs = std::filesystem;

namespace e2e {

namespace {

// The files every qmlink run needs.
const std::vector<std::string> kRequiredFiles = {"SETUP.PGM", "SETUP.PRN", "QM7ENG.TXT", "QMLINK.CFG"};

}  // namespace

// The required files come first, then the other language files sorted, because directory order is
// unspecified. QM7ENG.TXT is left out of the second group: it is already listed, and copying it
// twice would throw as the target exists.
std::vector<std::string> WorkDir::installFiles() {
  std::vector<std::string> names = kRequiredFiles;
  // Every other language file the installation holds now, so a run can switch to it.
  std::vector<std::string> languages;
  for (const auto& entry : fs::directory_iterator(QM_INSTALL_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with("QM7") && name.ends_with(".TXT") && name != "QM7ENG.TXT") languages.push_back(name);
  }
  std::sort(languages.begin(), languages.end());
  names.insert(names.end(), languages.begin(), languages.end());
  return names;
}

// Checks the required files alone, since the other languages are optional. The constructor skips a
// missing file silently, so this is how a test finds out.
std::vector<std::string> WorkDir::missingInstallFiles() {
  std::vector<std::string> missing;
  for (const auto& name : kRequiredFiles)
    if (!fs::exists(fs::path(QM_INSTALL_DIR) / name)) missing.push_back(name);
  return missing;
}

WorkDir::WorkDir(bool withInstallFiles) {
  std::string pattern = (fs::temp_directory_path() / "qm-e2e-XXXXXX").string();
  // mkdtemp() replaces the six X characters in the buffer itself, so `pattern` holds the real path
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  fs::create_directory(path_ / "DATA");
  if (!withInstallFiles) return;
  for (const auto& name : installFiles()) {
    const fs::path from = fs::path(QM_INSTALL_DIR) / name;
    if (fs::exists(from)) fs::copy_file(from, path_ / name);
  }
}

WorkDir::~WorkDir() {
  if (keep_ || ::testing::Test::HasFailure()) {
    std::cerr << "work directory kept: " << path_.string() << "\n";
    return;
  }
  // The overload with an error code does not throw on a failed removal; an exception leaving a
  // destructor would end the test run.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

bool WorkDir::exists(std::string_view name) const { return fs::exists(path_ / name); }

std::string WorkDir::read(std::string_view name) const { return readFile(path_ / name); }

void WorkDir::write(std::string_view name, std::string_view content) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
  // A failed open also leaves the stream in a failed state, so this check covers it too.
  if (!out) throw std::runtime_error("cannot write " + (path_ / name).string());
}

void WorkDir::writeScript(std::string_view name, std::string_view content) const {
  write(name, content);
  // Adds the owner's rights, execution included, and leaves the other permission bits alone.
  fs::permissions(path_ / name, fs::perms::owner_all, fs::perm_options::add);
}

void WorkDir::replace(std::string_view name, std::string_view from, std::string_view to) const {
  std::string content = read(name);
  const size_t at = content.find(from);
  // Refusing zero or several matches keeps a test from silently editing the wrong place. The
  // second search starts one byte on, so overlapping matches count: "aa" in "aaa" is refused.
  if (at == std::string::npos || content.find(from, at + 1) != std::string::npos)
    throw std::runtime_error(std::string(name) + ": \"" + std::string(from) + "\" is not there exactly once");
  content.replace(at, from.size(), to);
  write(name, content);
}

void WorkDir::replaceLine(std::string_view name, int n, std::string_view text) const {
  std::string content = read(name);
  size_t start = 0;
  for (int line = 1; line < n && start != std::string::npos; ++line) {
    start = content.find("\r\n", start);
    if (start != std::string::npos) start += 2;
  }
  if (start == std::string::npos || start >= content.size())
    throw std::out_of_range(std::string(name) + " has no line " + std::to_string(n));
  const size_t end = content.find("\r\n", start);
  // The range stops before the line end, so the CR LF stays and the following lines keep their
  // numbers.
  content.replace(start, (end == std::string::npos ? content.size() : end) - start, text);
  write(name, content);
}

void WorkDir::remove(std::string_view name) const { fs::remove(path_ / name); }

void WorkDir::setDeviceMapLine(std::string_view setting, std::string_view value) const {
  const std::string line = std::string(setting) + "=" + std::string(value);
  std::string content = read("QMLINK.CFG");
  for (size_t start = 0; start < content.size();) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    // Including the "=" keeps a setting from matching a longer name: COM1 does not match a line
    // starting with COM10=. The first match is replaced and the search stops.
    if (std::string_view(content).substr(start).starts_with(std::string(setting) + "=")) {
      // Leaves a CR in place: for "A=1\r\n" `end` is 4 and `cut` is 3, so three bytes are replaced
      // and the line end survives.
      const size_t cut = end > start && content[end - 1] == '\r' ? end - 1 : end;
      content.replace(start, cut - start, line);
      write("QMLINK.CFG", content);
      return;
    }
    start = end + 1;
  }
  // No line matched, so the setting is appended. An unfinished last line is closed first, or the
  // two would run together.
  if (!content.empty() && content.back() != '\n') content += "\n";
  write("QMLINK.CFG", content + line + "\n");
}

std::string WorkDir::item(std::string_view name, int n) const {
  // Parsed afresh from disk on each call, so it shows what the program has written since. Items
  // count from 1 here, while LanguageFile counts from 0.
  const auto items = parseItems(read(name));
  if (n < 1 || static_cast<size_t>(n) > items.size())
    throw std::out_of_range(std::string(name) + " has no item " + std::to_string(n));
  return items[static_cast<size_t>(n) - 1];
}

}  // namespace e2e

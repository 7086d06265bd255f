/*
 * Fills a working directory from the installed files, leaving alone what is already there.
 * InitWorkingDirectory finds the share directory, passes it to FillWorkingDirectory and turns a
 * HostFileError into a message and exit status 1. The helpers throw that type, so a failure ends
 * the run at that point; files copied before it stay, and a second run keeps them and goes on with
 * the rest.
 */
#include "platform/linux/working_directory_init.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/linux/host_files.h"
#include "platform/linux/installed_files.h"

namespace qm::host {
namespace {

namespace fs = std::filesystem;

// The installation files are small text files; anything larger is no file of ours.
constexpr std::size_t kLargestInstalledFile = 16 * 1024 * 1024;
constexpr const char* kDataDirectory = "DATA";

[[noreturn]] void Fail(const std::string& what, const std::error_code& e) {
  throw HostFileError(what + ": " + e.message());
}

// The names of the regular files of `dir`, sorted, so the lines come in a steady order.
std::vector<std::string> RegularFiles(const std::string& dir) {
  std::error_code e;
  fs::directory_iterator it(dir, e);
  if (e) Fail(dir, e);
  std::vector<std::string> names;
  for (; it != fs::directory_iterator(); it.increment(e)) {
    if (it->is_regular_file(e)) names.push_back(it->path().filename().string());
  }
  // A failed increment also makes the iterator equal to the end, so without this check a listing
  // cut short would pass for a complete one.
  if (e) Fail(dir, e);
  std::sort(names.begin(), names.end());
  return names;
}

void MakeDirectory(const std::string& path) {
  std::error_code e;
  // create_directory returns false without an error when the directory already exists, so only
  // false together with an error is a failure.
  if (!fs::create_directory(path, e) && e) Fail("cannot make " + path, e);
}

// Copies one file unless `target` has it; true when copied.
bool CopyIfMissing(const std::string& from, const std::string& target, const std::string& name) {
  if (FindIgnoringCase(target, name)) return false;
  const std::string content = ReadRegularFile(from, kLargestInstalledFile);
  NewFile copy(target + "/" + name);
  copy.write(content);
  try {
    copy.place(false);
  } catch (const HostFileError&) {
    // Made by someone else a moment ago: theirs stays.
    if (FindIgnoringCase(target, name)) return false;
    // The name is still missing, so no other copy explains the failure and the caller must hear of
    // it.
    throw;
  }
  return true;
}

}  // namespace

void FillWorkingDirectory(const std::string& source, const std::string& target,
                          const std::function<void(const std::string&)>& report) {
  // Listed before the target is made, so an unreadable source fails without leaving an empty
  // directory behind.
  const std::vector<std::string> names = RegularFiles(source);
  if (!IsDirectory(target)) MakeDirectory(target);
  for (const std::string& name : names) {
    if (CopyIfMissing(source + "/" + name, target, name))
      report("copied " + name);
    else
      report("kept " + name + " (already there)");
  }
  const auto data = FindIgnoringCase(target, kDataDirectory);
  // An existing `data/` will do, but a plain file of that name will not: making the directory is
  // still tried.
  if (!data || !IsDirectory(*data)) {
    MakeDirectory(target + "/" + kDataDirectory);
    report(std::string("made ") + kDataDirectory + "/");
  }
}

int InitWorkingDirectory(const std::string& target) {
  const auto share = InstalledShareDir("qmlink");
  if (!share) {
    std::string places;
    for (const auto& candidate : InstalledShareDirCandidates("qmlink"))
      places += (places.empty() ? "" : ", ") + candidate.string();
    std::fprintf(stderr,
                 "qmlink: --init: no installed files found: looked for the directory %s "
                 "(where an installation of qmlink keeps them)\n",
                 places.c_str());
    return 1;
  }
  try {
    FillWorkingDirectory(share->string(), target,
                         [](const std::string& line) { WriteStandardOutput(line + "\n"); });
  } catch (const HostFileError& e) {
    std::fprintf(stderr, "qmlink: --init: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace qm::host

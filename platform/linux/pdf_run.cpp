#include "platform/linux/pdf_run.h"

#include "platform/linux/no_replace_placement.h"
#include "platform/linux/temporary_files.h"

#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/host_errors.h"
#include "platform/linux/signals.h"
#include "platform/runtime_error.h"

namespace qm::host {
namespace {

bool Digits(std::string_view s, std::initializer_list<std::size_t> at) {
  for (std::size_t i : at)
    if (i >= s.size() || s[i] < '0' || s[i] > '9') return false;
  return true;
}

// "yyyy-mm-dd_hh-mm-ss" of the run ("mm-dd-yyyy", "hh:mm:ss"); the host's
// own time for a run that carries none.
std::string Stamp(const PrintRun& run) {
  if (run.date.size() == 10 && Digits(run.date, {0, 1, 3, 4, 6, 7, 8, 9}) && run.time.size() == 8 &&
      Digits(run.time, {0, 1, 3, 4, 6, 7}))
    return run.date.substr(6, 4) + "-" + run.date.substr(0, 2) + "-" + run.date.substr(3, 2) + "_" +
           run.time.substr(0, 2) + "-" + run.time.substr(3, 2) + "-" + run.time.substr(6, 2);
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d_%H-%M-%S", &local);
  return text;
}

RunTimeError NotReady(int error) { return RunTimeError(kDeviceUnavailable, ReasonForErrno(error)); }

// Gives the complete temporary file its final name, the directory flushed
// after; false when the name is taken.
bool PlaceRun(const std::string& temporary, const std::string& target) {
  const Placement placed = host::PlaceNoReplace(temporary, target);
  if (placed.kind == Placement::Done) return true;
  if (placed.kind == Placement::NameTaken) return false;
  throw NotReady(placed.error);
}

// `path` as the operator would type it: relative to the working directory when below it.
std::string AsKnown(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path cwd = std::filesystem::current_path(error);
  if (path.is_relative() || error) return path.lexically_normal().string();
  const std::filesystem::path relative = path.lexically_normal().lexically_relative(cwd);
  if (relative.empty() || *relative.begin() == "..") return path.lexically_normal().string();
  return relative.string();
}

}  // namespace

std::string PdfBaseName(const PrintRun& run) {
  std::string name = run.dataSetName.empty() ? "REPORT" : run.dataSetName;
  // What a file name on any system takes: letters, digits, "-" and "_".
  for (char& c : name) {
    const bool fit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_';
    if (!fit) c = '_';
  }
  // "(not saved)" is "not_saved", not "_not_saved_".
  const auto first = name.find_first_not_of('_');
  name = first == std::string::npos ? "REPORT" : name.substr(first, name.find_last_not_of('_') - first + 1);
  return Stamp(run) + "_" + name;
}

PdfRun::PdfRun(const std::string& dir, DeviceMap::Paper paper, int marginMm, const PrintRun& run)
    : dir_(dir), base_(PdfBaseName(run)) {
  if (dir_.empty()) throw RunTimeError(kDeviceUnavailable, Reason::NoDirectoryNamed);
  std::error_code error;
  std::filesystem::create_directories(dir_, error);
  if (error) throw NotReady(error.value());
  // Named by this process, so that a start after a kill can tell it a leftover.
  const TemporaryFile made = CreateTemporary(dir_);
  if (made.fd < 0) throw NotReady(made.error);
  fd_ = made.fd;
  temporary_ = made.path;
  // Removed by the crash handler should the program die during the run.
  NoteTemporaryFile(temporary_);
  try {
    pages_ = std::make_unique<PdfPages>(fd_, paper, marginMm);
  } catch (...) {
    removeTemporary();
    throw;
  }
}

PdfRun::~PdfRun() {
  pages_.reset();
  removeTemporary();
}

void PdfRun::removeTemporary() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (temporary_.empty()) return;
  unlink(temporary_.c_str());
  temporary_.clear();
  ForgetTemporaryFile();
}

void PdfRun::write(std::string_view bytes) {
  operations_.clear();
  stream_.feed(bytes, operations_);
  pages_->draw(operations_);
}

std::string PdfRun::finish() {
  operations_.clear();
  stream_.finish(operations_);
  pages_->draw(operations_);
  pages_->finish();
  pages_.reset();
  if (fsync(fd_) != 0 || ::close(std::exchange(fd_, -1)) != 0) {
    const int error = errno;
    throw RunTimeError(RunTimeErrorForErrno(error, ErrorTarget::Device), ReasonForErrno(error));
  }
  const std::filesystem::path dir(dir_);
  std::string placed;
  for (int n = 1; placed.empty(); ++n) {
    const std::string name = base_ + (n > 1 ? "-" + std::to_string(n) : "") + ".pdf";
    if (PlaceRun(temporary_, (dir / name).string())) placed = (dir / name).string();
    if (n == 10000) throw RunTimeError(kDeviceUnavailable, Reason::EveryNameTaken);
  }
  // Only the final name is left.
  temporary_.clear();
  ForgetTemporaryFile();
  return AsKnown(placed);
}

}  // namespace qm::host

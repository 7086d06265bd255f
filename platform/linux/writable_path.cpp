/*
 * Tells whether a file could be written by asking the system, without opening or creating
 * anything. An existing path is judged by its own type and permission, a missing one by its
 * directory. The answer holds only for the moment of the call.
 */
#include "platform/linux/writable_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm::host {
namespace {

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // "out.txt" gives ".", "/out.txt" gives "/" and "a/out.txt" gives "a".
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string Reason(int error) {
  if (error == ENOENT || error == ENOTDIR) return "no such directory";
  if (error == EACCES || error == EPERM) return "permission denied";
  if (error == EROFS) return "read-only file system";
  return std::strerror(error);
}

}  // namespace

std::optional<std::string> WhyNotWritable(const std::string& path) {
  if (path.empty() || path.back() == '/') return std::string("no file name");
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return std::string("is a directory");
    if (!S_ISREG(st.st_mode)) return std::string("not a regular file");
    if (::access(path.c_str(), W_OK) != 0) return Reason(errno);
    return std::nullopt;
  }
  // Only a missing name goes on to the directory check.
  if (errno != ENOENT) return Reason(errno);
  const std::string directory = DirectoryOf(path);
  if (::stat(directory.c_str(), &st) != 0) return Reason(errno);
  if (!S_ISDIR(st.st_mode)) return std::string("no such directory");
  // Adding an entry to a directory takes search permission as well as write.
  if (::access(directory.c_str(), W_OK | X_OK) != 0) return Reason(errno);
  return std::nullopt;
}

}  // namespace qm::host

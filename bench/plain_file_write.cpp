// plain_file_write: the plain loop beside `qmdata report ... -o x.prn`, the
// least a program does to put bytes it holds into a new file as that one
// does: IN read whole, then OUT made as a temporary file beside its name, the
// bytes in one write (the chunk qmdata writes), fsync, close, a link to the
// name (never replacing one), the temporary name removed and the directory
// flushed. With --no-sync: OUT opened as a new file, one write and close, as
// cp does.
//
//   plain_file_write [--no-sync] IN OUT
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool ReadAll(const char* path, std::vector<char>& bytes) {
  const int fd = open(path, O_RDONLY);
  struct stat st {};
  if (fd < 0 || fstat(fd, &st) != 0) return false;
  bytes.resize(static_cast<std::size_t>(st.st_size));
  std::size_t got = 0;
  while (got < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  return got == bytes.size();
}

int Fail(const char* what, const std::string& path) {
  std::fprintf(stderr, "plain_file_write: %s %s: %s\n", what, path.c_str(), std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const bool sync = !(argc == 4 && std::strcmp(argv[1], "--no-sync") == 0);
  if (argc != (sync ? 3 : 4)) {
    std::fprintf(stderr, "usage: plain_file_write [--no-sync] IN OUT\n");
    return 2;
  }
  const std::string in = argv[argc - 2], out = argv[argc - 1];
  std::vector<char> bytes;
  if (!ReadAll(in.c_str(), bytes)) return Fail("cannot read", in);
  if (!sync) {
    const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (fd < 0 || !WriteAll(fd, bytes.data(), bytes.size()) || close(fd) != 0) return Fail("cannot write", out);
    return 0;
  }
  const std::size_t slash = out.rfind('/');
  const std::string dir = slash == std::string::npos ? "." : out.substr(0, slash + 1);
  const std::string temporary = dir + ".plain-" + std::to_string(getpid()) + ".TMP";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd < 0) return Fail("cannot create", temporary);
  if (!WriteAll(fd, bytes.data(), bytes.size()) || fsync(fd) != 0 || close(fd) != 0)
    return Fail("cannot write", temporary);
  if (link(temporary.c_str(), out.c_str()) != 0) return Fail("cannot name", out);
  unlink(temporary.c_str());
  const int d = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
  if (d >= 0) {
    fsync(d);
    close(d);
  }
  return 0;
}

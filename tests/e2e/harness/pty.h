#pragma once
// A pseudo-terminal pair: the test holds the master side, a program gets the
// slave side (as its terminal, or by path as a serial device).
#include <chrono>
#include <string>
#include <string_view>

namespace e2e {

class Pty {
 public:
  // A terminal of the given size in its normal (cooked) mode.
  Pty(int rows, int cols);
  ~Pty();
  Pty(const Pty&) = delete;
  Pty& operator=(const Pty&) = delete;

  int master() const { return master_; }
  int slave() const { return slave_; }
  const std::string& slavePath() const { return slavePath_; }

  // Raw mode on the slave side: bytes pass unchanged both ways (a serial line).
  void makeRaw();
  // Closes the test's copy of the slave once a program has its own.
  void closeSlave();
  // A new window size: the program on the slave side gets SIGWINCH.
  void resize(int rows, int cols);

  // Writes all bytes to the master side, waiting in poll() while it is full.
  void write(std::string_view bytes, std::chrono::milliseconds timeout);
  // Reads what the master side has now, waiting up to `timeout` for a first byte.
  // Returns false at end of file (no slave side open any more).
  bool read(std::string& into, std::chrono::milliseconds timeout);

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};

}  // namespace e2e

/*
 * Times single-byte exchanges over a pseudo-terminal with a forked child as the answering side.
 * The parent keeps the master and paces, sends and times; the child keeps the slave and echoes
 * zeros until its read or write fails. Closing the master is the only stop signal, so it must come
 * before the wait for the child.
 */
#include "pty_round_trip.h"

#include <poll.h>
#include <sys/wait.h>
#include <pty.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;

void SleepUntil(Clock::time_point at) {
  const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(at.time_since_epoch()).count();
  const timespec t{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
  // The deadline is absolute, so a sleep cut short by a signal resumes without growing longer.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) != 0) {
  }
}

// The least a program side does: a blocking read of one byte, then 0x00.
// Ends when the master side is closed.
void Answer(int slave) {
  unsigned char b = 0;
  const unsigned char zero = 0;
  while (read(slave, &b, 1) == 1 && write(slave, &zero, 1) == 1) {
  }
}

}  // namespace

RoundTrip MeasurePtyRoundTrip(int baud, int exchanges) {
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return {"no pseudo-terminal", 0};
  termios raw{};
  tcgetattr(slave, &raw);
  cfmakeraw(&raw);
  tcsetattr(slave, TCSANOW, &raw);
  // The answer comes from another process, as the program's does.
  const pid_t answerer = fork();
  if (answerer < 0) {
    close(master);
    close(slave);
    return {"no process for the answer", 0};
  }
  if (answerer == 0) {
    // Were this copy left open, the parent's close would not end the child's read, and waitpid
    // would hang.
    close(master);
    Answer(slave);
    // _exit leaves stdio buffers copied from the parent unflushed, so their text is not printed
    // twice.
    _exit(0);
  }
  close(slave);

  // At 9600 baud, 20 / 9600 s is about 2083 us between sends.
  const auto pace = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(20.0 / baud));
  std::vector<double> micros;
  std::string error;
  auto next = Clock::now() + pace;
  // Adding to the planned time, not to now, keeps one late exchange from shifting the rest.
  for (int i = 0; i < exchanges && error.empty(); ++i, next += pace) {
    SleepUntil(next);
    const unsigned char b = 0x55;
    const auto sent = Clock::now();
    pollfd answer{master, POLLIN, 0};
    unsigned char ack = 0xFF;
    // The tests run in order and stop at the first failure; poll's 1000 ms limit keeps the read
    // from blocking forever.
    if (write(master, &b, 1) != 1 || poll(&answer, 1, 1000) != 1 || read(master, &ack, 1) != 1 || ack != 0)
      error = "the pseudo-terminal did not answer";
    micros.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
  }
  close(master);  // the answerer's read ends
  waitpid(answerer, nullptr, 0);
  if (!error.empty()) return {error, 0};
  // Only the middle element needs its sorted place: of 500 samples, index 250, the upper of the
  // two middle ones.
  std::nth_element(micros.begin(), micros.begin() + static_cast<long>(micros.size() / 2), micros.end());
  return {"", micros[micros.size() / 2]};
}

}  // namespace bench

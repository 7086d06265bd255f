/*
 * Appends timestamped lines to a log file through a 64 KiB stdio buffer; without a path file_
 * stays null and the public calls do nothing. Byte lines wait until the buffer fills, an event
 * flushes it or the destructor closes the file.
 */
#include "event_log.h"

#include <cerrno>
#include <cstring>

#include "options.h"

namespace qm7sim {
namespace {

std::string Hex(std::uint8_t b) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", b);
  return text;
}

}  // namespace

EventLog::EventLog(const std::string& path) {
  if (path.empty()) return;
  file_ = std::fopen(path.c_str(), "ae");
  if (!file_) throw SetupError(path + ": cannot open the log: " + std::strerror(errno));
  std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

EventLog::~EventLog() {
  if (file_) std::fclose(file_);
}

// Callers test file_ first: it must not be null here.
void EventLog::line(const std::string& text) {
  std::fprintf(file_, "%.6f %s\n", Seconds(Clock::now() - start_), text.c_str());
}

void EventLog::sent(std::uint8_t b) {
  if (file_) line("sent " + Hex(b));
}

void EventLog::received(std::uint8_t b, const char* remark) {
  if (file_) line("received " + Hex(b) + (remark ? std::string(" ") + remark : ""));
}

void EventLog::event(const std::string& what) {
  if (!file_) return;
  line(what);
  std::fflush(file_);
}

}  // namespace qm7sim

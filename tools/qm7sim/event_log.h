#pragma once
// The --log file: one line per event, the time since start first. Byte lines
// are buffered (a transfer has hundreds of thousands); every other event is
// written out at once, so a reader watching the file sees it when it happens.
#include <cstdint>
#include <cstdio>
#include <string>

#include "line_clock.h"

namespace qm7sim {

class EventLog {
 public:
  explicit EventLog(const std::string& path);  // empty: no log
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  void sent(std::uint8_t b);
  void received(std::uint8_t b, const char* remark = nullptr);
  void event(const std::string& what);

 private:
  void line(const std::string& text);
  std::FILE* file_ = nullptr;
  Time start_ = Clock::now();
};

}  // namespace qm7sim

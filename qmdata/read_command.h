#pragma once
// qmdata read: a data set taken from the instrument on the serial line and
// written as the data file qmlink's save writes.
#include <functional>
#include <optional>
#include <string>

namespace qmdata {

struct ReadOptions {
  std::string port;    // COM1 (by QMLINK.CFG) or a device path
  std::string output;  // a file, or a directory for MMDDhhmm.DAT
  std::optional<std::string> setup;
  std::optional<int> baud;
  std::optional<std::string> site, point, instrument;
  double waitSeconds = 0;
  bool quiet = false;
  bool force = false;
};

// Places the file's content under the name, as the new-file writer does (throws on failure).
using DataFileWriter = std::function<void(const std::string& target, const std::string& content)>;

// Exit status 0 when the file is written, 1 when the transfer failed (one
// line on standard error). A file that cannot be written is thrown by `write`.
int ReadFromInstrument(const ReadOptions& o, const DataFileWriter& write);

}  // namespace qmdata

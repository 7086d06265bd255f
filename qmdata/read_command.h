#pragma once
// qmdata read: a data set taken from the instrument on the serial line and
// written as the data file qmlink's save writes.
#include <functional>
#include <optional>
#include <string>

namespace qmdata {

struct ReadOptions {
  std::string port;    // COM1 (by QMLINK.CFG) or a device path
  std::string output;  // a file, a directory for MMDDhhmm.DAT, or - for standard output
  std::optional<std::string> setup;
  std::optional<int> baud;
  std::optional<std::string> site, point, instrument;
  double waitSeconds = 0;
  bool quiet = false;  // nothing on standard error but a failure's line
  bool force = false;
};

// Places the file's content under the name, as the new-file writer does
// (throws on failure); a stop signal during the write leaves no file
// (TerminationRequested, from the last look before the name is given).
using DataFileWriter = std::function<void(const std::string& target, const std::string& content)>;

// Exit status 0 when the file is written, 1 when the transfer failed (one
// line on standard error), 128 + the signal's number when a stop signal ended
// it (the port released, no file written). A file that cannot be written is
// thrown by `write`.
int ReadFromInstrument(const ReadOptions& o, const DataFileWriter& write);

}  // namespace qmdata

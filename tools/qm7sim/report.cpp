/*
 * Writes an exchange's figures as text beside the target path, then renames the result into place;
 * a failed write or rename removes the temporary file and throws.
 */
#include "report.h"

#include <unistd.h>

#include <cstdio>
#include <system_error>

namespace qm7sim {

// With 134 bytes sent and 134 acknowledgements at 9600 baud, wire_seconds is 268 * 10 / 9600 =
// 0.279167.
void WriteReport(const std::string& path, const ExchangeFigures& f, int baud) {
  const std::string temporary = path + ".tmp" + std::to_string(getpid());
  std::FILE* out = std::fopen(temporary.c_str(), "we");
  if (!out) throw std::system_error(errno, std::generic_category(), "cannot write " + temporary);
  std::fprintf(out, "outcome=%s\nbytes_sent=%ld\nacks_received=%ld\ntransfer_seconds=%.6f\n", f.outcome.c_str(),
               f.bytesSent, f.acksReceived, f.transferSeconds);
  // Every byte and every acknowledgement takes ten bit times on the wire.
  if (baud > 0) std::fprintf(out, "wire_seconds=%.6f\n", static_cast<double>(f.bytesSent + f.acksReceived) * 10 / baud);
  // Output is buffered, so a full disk may show only at the flush; a failure here keeps the old
  // report in place.
  const bool written = std::fflush(out) == 0 && !std::ferror(out);
  std::fclose(out);
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int saved = errno;
    std::remove(temporary.c_str());
    throw std::system_error(saved, std::generic_category(), "cannot write " + path);
  }
}

}  // namespace qm7sim

#pragma once
// The printer channel: a raw byte stream to a device, a file or a print job.
#include <string>
#include <string_view>

namespace qm {

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Opens the target mapped for `portName` ("LPT1:"); error 68 when it cannot be opened.
  virtual void open(const std::string& portName) = 0;
  // Sends bytes; 27 paper out, 25 device fault, 57 I/O error, 24 no progress.
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
};

}  // namespace qm

#pragma once
// A printer port that keeps what it is sent: a printer run whose bytes go
// on to a file, standard output or the PDF pages afterwards.
#include <string>
#include <string_view>

#include "platform/printer.h"

namespace qm {

class KeptPrinter : public PrinterPort {
 public:
  void open(const std::string&, const PrintRun&) override { open_ = true; }
  void write(std::string_view bytes) override { bytes_ += bytes; }
  void close() override { open_ = false; }
  bool isOpen() const override { return open_; }
  const std::string& bytes() const { return bytes_; }

 private:
  bool open_ = false;
  std::string bytes_;
};

}  // namespace qm

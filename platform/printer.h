#pragma once
// The printer channel: a raw byte stream to a device, a file, a print job, or
// pages rendered into a PDF file.
#include <string>
#include <string_view>

namespace qm {

// What a printer run is about, for targets that make a file of each run: the
// data set printed, and the date and time of the run on the program's clock.
struct PrintRun {
  std::string dataSetName;  // as the program names it ("RUN1"; "None" for none)
  std::string date;         // mm-dd-yyyy
  std::string time;         // hh:mm:ss
};

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Opens the target mapped for `portName` ("LPT1:"); error 68 when it cannot be opened.
  virtual void open(const std::string& portName, const PrintRun& run = {}) = 0;
  // Sends bytes; 27 paper out, 25 device fault, 57 I/O error, 24 no progress.
  virtual void write(std::string_view bytes) = 0;
  virtual void close() = 0;
  virtual bool isOpen() const = 0;
  // Whether the open run prints on paper of its own (a new document), so
  // that nothing of an earlier run is on its first page; false for a printer
  // whose paper stays where the last run left it.
  virtual bool runBeginsNewPaper() const { return false; }
  // The file the last close completed, for a target that makes one file a
  // run (host path, as the operator would type it); empty for the others.
  virtual std::string madeFile() const { return {}; }
  // The same name as the screen shows it, in code page 437.
  virtual std::string madeFileShown() const { return madeFile(); }
  // Removes what runs cut short by the end of their program left in the
  // targets that make a file of each run (their temporary files); those of a
  // running program stay. Never fails.
  virtual void removeLeftovers() {}
};

}  // namespace qm

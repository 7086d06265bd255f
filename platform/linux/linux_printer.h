#pragma once
// The printer channel over the device map's targets: a character device, a
// file the output is appended to, a print job program fed on its input, or
// a PDF file of each run's pages.
#include <sys/types.h>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

#include "platform/device_map.h"
#include "platform/linux/pdf_run.h"
#include "platform/printer.h"
#include "platform/runtime_error.h"

namespace qm::host {

// How long the printer channel waits before it gives up.
struct PrinterPatience {
  // A write without progress, and a job that has not ended when its channel closes.
  std::chrono::milliseconds withoutProgress{10000};
  // From the SIGTERM that stops a job to the SIGKILL when it is still there.
  std::chrono::milliseconds stopGrace{1000};
};

class LinuxPrinter : public PrinterPort {
 public:
  explicit LinuxPrinter(DeviceMap devices, PrinterPatience patience = {})
      : devices_(std::move(devices)), patience_(patience) {}
  ~LinuxPrinter() override;
  LinuxPrinter(const LinuxPrinter&) = delete;
  LinuxPrinter& operator=(const LinuxPrinter&) = delete;

  // "LPT1:" to "LPT9:"; 68 for another name or a target that cannot be opened.
  void open(const std::string& portName, const PrintRun& run = {}) override;
  // 24 after 10 s without progress; 27 paper out and 25 fault where the device
  // tells (parallel and USB printers), 25 for a job program that ended early.
  // A failure closes the channel.
  void write(std::string_view bytes) override;
  // Ends the job: waits for the job program, 25 when it failed; one that has
  // not ended within the patience is stopped, 24. A pdf: run's file gets its name.
  void close() override;
  bool isOpen() const override { return fd_ >= 0 || pdf_ != nullptr; }
  // A pdf: run is a document of its own.
  bool runBeginsNewPaper() const override { return pdf_ != nullptr; }
  std::string madeFile() const override { return madeFile_; }
  std::string madeFileShown() const override;
  // Sweeps the directories of the pdf: targets among LPT1 to LPT9.
  void removeLeftovers() override;

 private:
  void openDevice(const std::string& path, int flags);
  void startJob(const std::vector<std::string>& argv);
  void writeAll(std::string_view bytes);
  void abandon();
  // The error of a write that failed with `error`, its reason named.
  RunTimeError failureFor(int error);
  RunTimeError jobQuit();
  std::optional<ErrorNumber> deviceStatusError() const;

  DeviceMap devices_;
  PrinterPatience patience_;
  PrinterTarget::Kind kind_ = PrinterTarget::Kind::Device;
  PrintRun run_;  // what the open run is about, for a target that names a file by it
  std::string knownAs_, targetText_;  // the open port's name and its target, for the error lines
  int fd_ = -1;
  pid_t job_ = -1;
  std::unique_ptr<PdfRun> pdf_;  // the open run of a pdf: target
  std::string madeFile_;
};

}  // namespace qm::host

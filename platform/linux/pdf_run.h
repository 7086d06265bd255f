#pragma once
// One printer run to a pdf: target: the stream's pages drawn into a
// temporary file in the target's directory, which the end of the run links
// to its final name, "2026-12-20_14-32-07_RUN1.pdf" from the run's date and
// time and the data set's name ("-2", "-3" ... when taken). A file is never
// replaced, and a run that fails leaves neither a final name nor the
// temporary file.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device_map.h"
#include "platform/linux/pdf_pages.h"
#include "platform/page_stream.h"
#include "platform/printer.h"

namespace qm::host {

// The file name of a run without the number that makes it new and without
// ".pdf": "2026-12-20_14-32-07_RUN1".
std::string PdfBaseName(const PrintRun& run);

class PdfRun {
 public:
  // Makes `dir` when it is missing; error 68 with the reason when it cannot be
  // made or written, or the font is missing. The pages go on `paper` within
  // a margin of `marginMm`.
  PdfRun(const std::string& dir, DeviceMap::Paper paper, int marginMm, const PrintRun& run);
  ~PdfRun();
  PdfRun(const PdfRun&) = delete;
  PdfRun& operator=(const PdfRun&) = delete;

  void write(std::string_view bytes);
  // Completes the file under its final name and returns that name as the
  // operator knows it: relative to the working directory when below it.
  std::string finish();

 private:
  void removeTemporary();

  std::string dir_, base_, temporary_;
  int fd_ = -1;
  PageStream stream_{PdfPages::kLinesPerPage, PdfPages::kWidthInches};
  std::vector<PageOperation> operations_;
  std::unique_ptr<PdfPages> pages_;
};

}  // namespace qm::host

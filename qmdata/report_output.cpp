#include "qmdata/report_output.h"

#include <cctype>

#include "platform/host_errors.h"
#include "platform/linux/host_files.h"
#include "platform/linux/pdf_pages.h"
#include "platform/page_stream.h"
#include "platform/runtime_error.h"

namespace qmdata {

void WritePdfRuns(const std::vector<std::string>& runs, qm::DeviceMap::Paper paper, int marginMm, int fd,
                  const std::string& shown) {
  try {
    qm::host::PdfPages pages(fd, paper, marginMm);
    qm::PageStream stream(qm::host::PdfPages::kLinesPerPage, qm::host::PdfPages::kWidthInches);
    std::vector<qm::PageOperation> operations;
    for (const std::string& run : runs) {
      operations.clear();
      stream.feed(run, operations);
      // The end of a run ends its last page: the next one starts on a sheet of its own.
      stream.finish(operations);
      pages.draw(operations);
    }
    pages.finish();
  } catch (const qm::RunTimeError& e) {
    std::string why = qm::ReasonWords(e.reason, qm::EnglishWords);
    if (why.empty()) why = e.detail.empty() ? e.what() : e.detail;
    throw qm::host::HostFileError(shown + ": " + why);
  }
}

bool NamesPdf(const std::string& path) {
  if (path.size() < 4) return false;
  std::string ext = path.substr(path.size() - 4);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == ".pdf";
}

}  // namespace qmdata

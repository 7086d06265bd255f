#include "qmdata/report_output.h"

#include <cctype>
#include <string_view>

#include "platform/host_errors.h"
#include "platform/linux/host_files.h"
#include "platform/linux/pdf_pages.h"
#include "platform/page_stream.h"
#include "platform/runtime_error.h"
#include "printing/output_channel.h"

namespace qmdata {
namespace {

// As the output channel hands the printer its bytes.
constexpr std::size_t kPiece = qm::OutputChannel::kPrinterChunk;

}  // namespace

void WritePdfRuns(const std::vector<std::string>& runs, qm::DeviceMap::Paper paper, int marginMm, int fd,
                  const std::string& shown) {
  try {
    qm::host::PdfPages pages(fd, paper, marginMm);
    qm::PageStream stream(qm::host::PdfPages::kLinesPerPage, qm::host::PdfPages::kWidthInches);
    std::vector<qm::PageOperation> operations;
    for (const std::string_view run : runs) {
      // In the pieces a printer run hands its port, each drawn before the next
      // is laid out: the operations of a whole long run would take far more memory.
      for (std::size_t at = 0; at < run.size(); at += kPiece) {
        operations.clear();
        stream.feed(run.substr(at, kPiece), operations);
        pages.draw(operations);
      }
      // The end of a run ends its last page: the next one starts on a sheet of its own.
      operations.clear();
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

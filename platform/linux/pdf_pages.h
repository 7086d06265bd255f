#pragma once
// The page operations of a printer stream drawn as the pages of a PDF file:
// code page 437 characters in DejaVu Sans Mono (the font embedded as a
// subset, the text kept as Unicode so it can be searched and copied), at the
// pitch of each operation, on lines of 6 per inch. The printer's page, 66
// lines (11 inches of fanfold paper) of the printable width of 8 inches (80
// columns at 10 per inch), is drawn centred on the sheet, made smaller as a
// whole where it would pass the sheet's margin, never larger.
#include <memory>
#include <string>
#include <vector>

#include "platform/device_map.h"
#include "platform/page_stream.h"

typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo cairo_t;
typedef struct _cairo_font_face cairo_font_face_t;

namespace qm::host {

class PdfPages {
 public:
  static constexpr int kLinesPerPage = 66;
  static constexpr double kWidthInches = 8;

  // Writes the PDF to `fd` as it is made (the descriptor stays the caller's),
  // the pages within `marginMm` of each edge of `paper`.
  // Error 68 with the package to install when a face of the font is missing.
  PdfPages(int fd, DeviceMap::Paper paper, int marginMm);
  ~PdfPages();
  PdfPages(const PdfPages&) = delete;
  PdfPages& operator=(const PdfPages&) = delete;

  // Draws `operations`; a PageEnd ends the page (a page's glyphs go to cairo
  // together when it ends). The run-time error of the system's reason when
  // the file cannot be written.
  void draw(const std::vector<PageOperation>& operations);
  // Completes the file (the font subsets, the index); nothing may be drawn after.
  void finish();

 private:
  struct Run;     // the glyphs of one look on the page, drawn with one call
  struct Glyphs;  // each face's glyph ids by byte, found when first drawn
  void add(const PageOperation& op);
  void flush(Run& run);
  void flushAll();
  void useLook(const PrintLook& look);
  void throwIfFailed();
  bool writeOut(const unsigned char* data, unsigned int length);

  int fd_;
  int writeErrno_ = 0;  // the errno of the first failed write
  double leftPt_ = 0, topPt_ = 0;  // the page's corner, in the printer's points (before the scale)
  double advanceEm_ = 0.6;  // the font's advance of a character, in ems
  double heightPt_ = 10;    // the font's size from top to bottom
  double baselinePt_ = 9;   // from the top of a line
  cairo_font_face_t* faces_[4] = {};  // regular, bold, oblique, bold oblique
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
  PrintLook shownLook_;
  bool lookSet_ = false;
  std::vector<Run> runs_;  // one a look used on the page
  std::size_t lastRun_ = 0;  // the one the last glyph went to
  std::unique_ptr<Glyphs> glyphs_;
};

}  // namespace qm::host

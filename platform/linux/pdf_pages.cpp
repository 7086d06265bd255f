#include "platform/linux/pdf_pages.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <string>
#include <utility>

#include "platform/cp437.h"
#include "platform/host_errors.h"
#include "platform/runtime_error.h"

namespace qm::host {
namespace {

constexpr double kPointsPerInch = 72;
constexpr double kLinePt = kPointsPerInch / 6;
constexpr const char* kFamily = "DejaVu Sans Mono";

struct Sheet {
  double widthPt, heightPt;
};
Sheet SheetOf(DeviceMap::Paper paper) {
  if (paper == DeviceMap::Paper::Letter) return {8.5 * kPointsPerInch, 11 * kPointsPerInch};
  return {210 / 25.4 * kPointsPerInch, 297 / 25.4 * kPointsPerInch};
}

// Where the printer's page goes on the sheet: as large as the sheet less its
// margin allows, both ways alike so the text keeps its shape, at most its own
// size, centred.
struct PageFit {
  double scale, leftPt, topPt;
};
PageFit FitPage(const Sheet& sheet, int marginMm) {
  const double marginPt = std::clamp(marginMm, 0, 30) / 25.4 * kPointsPerInch;
  const double widthPt = PdfPages::kWidthInches * kPointsPerInch, heightPt = PdfPages::kLinesPerPage * kLinePt;
  const double scale =
      std::min({1.0, (sheet.widthPt - 2 * marginPt) / widthPt, (sheet.heightPt - 2 * marginPt) / heightPt});
  return {scale, (sheet.widthPt - scale * widthPt) / 2, (sheet.heightPt - scale * heightPt) / 2};
}

int FaceIndex(const PrintLook& look) { return (look.bold ? 1 : 0) + (look.italic ? 2 : 0); }

// The face of the family with that weight and slant, as fontconfig finds it;
// null when the family is not installed (fontconfig would offer another).
cairo_font_face_t* FindFace(bool bold, bool oblique) {
  FcPattern* wanted = FcPatternCreate();
  FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
  FcPatternAddInteger(wanted, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(wanted, FC_SLANT, oblique ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, wanted, &result);
  FcPatternDestroy(wanted);
  if (found == nullptr) return nullptr;
  FcChar8* family = nullptr;
  int weight = 0, slant = 0;
  const bool same = FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch &&
                    std::strcmp(reinterpret_cast<const char*>(family), kFamily) == 0 &&
                    FcPatternGetInteger(found, FC_WEIGHT, 0, &weight) == FcResultMatch &&
                    (weight >= FC_WEIGHT_BOLD) == bold &&
                    FcPatternGetInteger(found, FC_SLANT, 0, &slant) == FcResultMatch &&
                    (slant != FC_SLANT_ROMAN) == oblique;
  cairo_font_face_t* face = same ? cairo_ft_font_face_create_for_pattern(found) : nullptr;
  FcPatternDestroy(found);
  return face;
}

// The measures of the monospaced face at a size of one.
struct FaceMeasures {
  double advance = 0.6, ascent = 0.93, descent = 0.24;
};
FaceMeasures MeasuresOf(cairo_font_face_t* face) {
  cairo_matrix_t unit, identity;
  cairo_matrix_init_identity(&unit);
  cairo_matrix_init_identity(&identity);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_scaled_font_t* font = cairo_scaled_font_create(face, &unit, &identity, options);
  cairo_text_extents_t text;
  cairo_scaled_font_text_extents(font, "M", &text);
  cairo_font_extents_t extents;
  cairo_scaled_font_extents(font, &extents);
  cairo_scaled_font_destroy(font);
  cairo_font_options_destroy(options);
  FaceMeasures measures;
  if (text.x_advance > 0) measures.advance = text.x_advance;
  if (extents.ascent > 0 && extents.descent > 0) {
    measures.ascent = extents.ascent;
    measures.descent = extents.descent;
  }
  return measures;
}

// Points a character takes across in `look`.
double AdvancePt(const PrintLook& look) {
  return kPointsPerInch / (look.cpi > 0 ? look.cpi : 10) * (look.doubleWidth ? 2 : 1);
}

}  // namespace

struct PdfPages::Run {
  PrintLook look;
  // The glyphs in the order printed, each at its place; until drawn the
  // index holds the code page 437 byte.
  std::vector<cairo_glyph_t> glyphs;
  // Underlined: the stretches of each line, [start, end) in points.
  struct Stretch {
    double baseline, start, end;
  };
  std::vector<Stretch> underlines;
};

// The glyph of each byte in each face, looked up the first time the byte is
// drawn in it, from the UTF-8 of the byte's character.
struct PdfPages::Glyphs {
  static constexpr unsigned long kUnknown = ~0UL;
  unsigned long ids[4][256];
  std::string utf8[256];

  Glyphs() {
    for (auto& face : ids) std::fill(std::begin(face), std::end(face), kUnknown);
    for (int b = 0; b < 256; ++b) {
      // U+0000 has no glyph: a blank in its place.
      const char32_t ch = Cp437ToUnicode(static_cast<std::uint8_t>(b));
      utf8[b] = ch == 0 ? std::string(" ") : EncodeUtf8(ch);
    }
  }
};

PdfPages::PdfPages(int fd, DeviceMap::Paper paper, int marginMm) : fd_(fd), glyphs_(std::make_unique<Glyphs>()) {
  if (!FcInit()) throw RunTimeError(kDeviceUnavailable, Reason::NoFontConfiguration);
  for (int i = 0; i < 4; ++i) {
    faces_[i] = FindFace(i & 1, i & 2);
    if (faces_[i] == nullptr) {
      static const char* const kStyles[] = {"", " Bold", " Oblique", " Bold Oblique"};
      for (int j = 0; j < i; ++j) cairo_font_face_destroy(faces_[j]);
      throw RunTimeError(kDeviceUnavailable, Why{Reason::FontMissing, 0, std::string(kFamily) + kStyles[i]});
    }
  }
  // The characters as tall as the line, so that box drawing joins from line
  // to line and nothing passes the top or the bottom of the page.
  const FaceMeasures measures = MeasuresOf(faces_[0]);
  advanceEm_ = measures.advance;
  heightPt_ = kLinePt / (measures.ascent + measures.descent);
  baselinePt_ = measures.ascent * heightPt_;
  const Sheet sheet = SheetOf(paper);
  const PageFit fit = FitPage(sheet, marginMm);
  leftPt_ = fit.leftPt / fit.scale;
  topPt_ = fit.topPt / fit.scale;
  const cairo_write_func_t writeOut = [](void* self, const unsigned char* data, unsigned int length) {
    return static_cast<PdfPages*>(self)->writeOut(data, length) ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
  };
  surface_ = cairo_pdf_surface_create_for_stream(writeOut, this, sheet.widthPt, sheet.heightPt);
  cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATOR, "qmlink");
  cr_ = cairo_create(surface_);
  // Everything is drawn in the printer's points; the scale makes them the sheet's.
  cairo_scale(cr_, fit.scale, fit.scale);
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
  cairo_set_source_rgb(cr_, 0, 0, 0);
}

PdfPages::~PdfPages() {
  if (cr_) cairo_destroy(cr_);
  if (surface_) {
    // A file abandoned half made: nothing more is written to it.
    writeErrno_ = writeErrno_ ? writeErrno_ : ECANCELED;
    cairo_surface_destroy(surface_);
  }
  for (cairo_font_face_t* face : faces_)
    if (face) cairo_font_face_destroy(face);
}

bool PdfPages::writeOut(const unsigned char* data, unsigned int length) {
  while (length > 0 && writeErrno_ == 0) {
    const ssize_t n = ::write(fd_, data, length);
    if (n > 0) {
      data += n;
      length -= static_cast<unsigned>(n);
    } else if (n < 0 && errno != EINTR) {
      writeErrno_ = errno;
    }
  }
  return writeErrno_ == 0;
}

void PdfPages::useLook(const PrintLook& look) {
  if (lookSet_ && look.bold == shownLook_.bold && look.italic == shownLook_.italic && look.cpi == shownLook_.cpi &&
      look.doubleWidth == shownLook_.doubleWidth)
    return;
  cairo_set_font_face(cr_, faces_[FaceIndex(look)]);
  // The height of the line, the width from the pitch.
  cairo_matrix_t size;
  cairo_matrix_init_scale(&size, AdvancePt(look) / advanceEm_, heightPt_);
  cairo_set_font_matrix(cr_, &size);
  shownLook_ = look;
  lookSet_ = true;
}

namespace {

// Blanks that end a line carry neither ink nor text a reader copies, and a
// report's lines often end in them: left out. `glyphs` hold their bytes, a
// line's glyphs one after the other.
void DropBlanksEndingLines(std::vector<cairo_glyph_t>& glyphs) {
  constexpr unsigned long kDropped = 256;
  bool ending = true;  // nothing but blanks after this glyph on its line
  for (std::size_t i = glyphs.size(); i-- > 0;) {
    if (i + 1 < glyphs.size() && glyphs[i + 1].y != glyphs[i].y) ending = true;
    if (ending && (glyphs[i].index == ' ' || glyphs[i].index == 0))
      glyphs[i].index = kDropped;
    else
      ending = false;
  }
  std::erase_if(glyphs, [](const cairo_glyph_t& g) { return g.index == kDropped; });
}

}  // namespace

// Queues the glyph with the others of its look on this page: a page's text
// goes to cairo in one call a look rather than one a line, as cairo pays for
// each call as well as for each glyph.
void PdfPages::add(const PageOperation& op) {
  if (lastRun_ >= runs_.size() || !(runs_[lastRun_].look == op.look)) {
    lastRun_ = 0;
    while (lastRun_ < runs_.size() && !(runs_[lastRun_].look == op.look)) ++lastRun_;
    if (lastRun_ == runs_.size()) runs_.push_back(Run{op.look, {}, {}});
  }
  Run& run = runs_[lastRun_];
  const double x = leftPt_ + op.inches * kPointsPerInch;
  const double baseline = topPt_ + op.line * kLinePt + baselinePt_;
  run.glyphs.push_back(cairo_glyph_t{op.ch, x, baseline});
  if (op.look.underline) {
    const double end = x + AdvancePt(op.look);
    auto& u = run.underlines;
    if (!u.empty() && u.back().baseline == baseline && std::abs(u.back().end - x) < 1e-6)
      u.back().end = end;
    else
      u.push_back({baseline, x, end});
  }
  // An endless overprint on one page still draws in bounded pieces.
  if (run.glyphs.size() >= 8192) flush(run);
}

// Draws the run's glyphs with one call. The text reads back from the glyphs
// themselves: cairo maps each to its character in the font's own table.
void PdfPages::flush(Run& run) {
  if (run.glyphs.empty() && run.underlines.empty()) return;
  useLook(run.look);
  Glyphs& g = *glyphs_;
  unsigned long* ids = g.ids[FaceIndex(run.look)];
  DropBlanksEndingLines(run.glyphs);
  for (cairo_glyph_t& glyph : run.glyphs) {
    const unsigned long b = glyph.index;
    if (ids[b] == Glyphs::kUnknown) {
      cairo_glyph_t* found = nullptr;
      int count = 0;
      cairo_scaled_font_text_to_glyphs(cairo_get_scaled_font(cr_), 0, 0, g.utf8[b].data(),
                                       static_cast<int>(g.utf8[b].size()), &found, &count, nullptr, nullptr, nullptr);
      ids[b] = count == 1 ? found[0].index : 0;
      cairo_glyph_free(found);
    }
    glyph.index = ids[b];
  }
  if (!run.glyphs.empty()) cairo_show_glyphs(cr_, run.glyphs.data(), static_cast<int>(run.glyphs.size()));
  for (const Run::Stretch& u : run.underlines) cairo_rectangle(cr_, u.start, u.baseline + 1.4, u.end - u.start, 0.6);
  if (!run.underlines.empty()) cairo_fill(cr_);
  run.glyphs.clear();
  run.underlines.clear();
}

void PdfPages::flushAll() {
  for (Run& run : runs_) flush(run);
}

void PdfPages::draw(const std::vector<PageOperation>& operations) {
  for (const PageOperation& op : operations) {
    if (op.kind == PageOperation::Kind::PageEnd) {
      flushAll();
      // A sheet ejected blank (or with blanks alone) is a page too; cairo
      // leaves out a page with no ink, so each gets a dot of the paper's white.
      cairo_save(cr_);
      cairo_set_source_rgb(cr_, 1, 1, 1);
      cairo_rectangle(cr_, 0, 0, 0.1, 0.1);
      cairo_fill(cr_);
      cairo_restore(cr_);
      cairo_show_page(cr_);
      continue;
    }
    add(op);
  }
  throwIfFailed();
}

void PdfPages::finish() {
  flushAll();
  cairo_destroy(std::exchange(cr_, nullptr));
  cairo_surface_finish(surface_);
  const cairo_status_t status = cairo_surface_status(surface_);
  cairo_surface_destroy(std::exchange(surface_, nullptr));
  if (writeErrno_ != 0) throw RunTimeError(RunTimeErrorForErrno(writeErrno_, ErrorTarget::Device), ReasonForErrno(writeErrno_));
  if (status != CAIRO_STATUS_SUCCESS) throw RunTimeError(kDeviceIoError, cairo_status_to_string(status));
}

void PdfPages::throwIfFailed() {
  if (writeErrno_ != 0) throw RunTimeError(RunTimeErrorForErrno(writeErrno_, ErrorTarget::Device), ReasonForErrno(writeErrno_));
  const cairo_status_t status = cairo_status(cr_);
  if (status != CAIRO_STATUS_SUCCESS) throw RunTimeError(kDeviceIoError, cairo_status_to_string(status));
}

}  // namespace qm::host

// Report titles and the standard line forms.
//
// A count of blanks or filler that comes out below one (a title longer than
// twice outputCentre, a label and value longer than outputWidth) writes no
// blanks or filler: the text or value follows at once, and the line rule
// breaks what does not fit. Such a line is then ended explicitly unless the
// channel has just ended it itself, so the next line still starts at column 0
// and no empty line appears.
#include "printing/report_lines.h"

#include <algorithm>
#include <cstddef>

#include "config/textforms.h"

namespace qm {
namespace {

// Blanks before a text centred on `centre`: nearest(centre - length / 2), a
// half going to the even neighbour (15 characters on 40 give 32 blanks).
int CentringBlanks(int centre, std::size_t length) {
  return ToInteger(centre - static_cast<double>(length) / 2);
}

bool IsControlByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 32 || byte == 127;
}

}  // namespace

std::string Bracketed(std::string_view text) {
  std::string title = "[ ";
  title += text;
  title += " ]";
  return title;
}

void ReportText(OutputChannel out, std::string_view text) {
  if (out.end() != OutputChannel::End::Printer || std::none_of(text.begin(), text.end(), IsControlByte)) {
    out.text(text);
    return;
  }
  std::string printed(text);
  std::replace_if(printed.begin(), printed.end(), IsControlByte, ' ');
  out.text(printed);
}

void PrintTitle(const ReportRun& run, std::string_view text) {
  ReportState& r = run.report;
  OutputChannel out(r.channel);
  if (r.printerOutput) run.screen.printingNotice();
  out.blanks(CentringBlanks(r.outputCentre, text.size()));
  run.screen.colour(ReportColour::Title);
  ReportText(out, text);
  out.endLineUnlessEnded();
  run.screen.colour(ReportColour::Normal);
  BlankLine(run);
}

void HeadingLine(const ReportRun& run, std::string_view durationHeading) {
  OutputChannel out(run.report.channel);
  out.blanks(run.report.outputMargin);
  ReportText(out, run.message(8));
  out.text(" ");
  ReportText(out, run.message(10));
  out.text(" ");
  ReportText(out, durationHeading);
  out.endLineUnlessEnded();
}

void LabelLine(const ReportRun& run, std::string_view label, std::string_view value, Filler filler) {
  const ReportState& r = run.report;
  OutputChannel out(run.report.channel);
  out.blanks(r.outputMargin);
  ReportText(out, label);
  const int fill = r.outputWidth - static_cast<int>(label.size()) - static_cast<int>(value.size());
  if (fill > 0) {
    out.text(std::string(static_cast<std::size_t>(fill), filler == Filler::Leader ? '_' : ' '));
  }
  ReportText(out, value);
  // Normally the line is exactly the channel's width and has ended by itself.
  out.endLineUnlessEnded();
}

void BlankLine(const ReportRun& run) {
  OutputChannel out(run.report.channel);
  out.text(" ");
  out.endLineUnlessEnded();
}

void TextLine(const ReportRun& run, std::string_view text) {
  OutputChannel out(run.report.channel);
  out.blanks(run.report.outputMargin);
  ReportText(out, text);
  out.endLineUnlessEnded();
}

}  // namespace qm

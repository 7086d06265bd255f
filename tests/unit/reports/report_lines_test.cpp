#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/console.h"
#include "unit/reports/report_fixture.h"

namespace qm {
namespace {

using test::ReportFixture;

// Titles are centred with nearest(centre - length / 2), a half going to the
// even neighbour, in the inverse colours, and followed by a line holding one blank.
TEST(PrintTitle, CentresInTheTitleColoursOnTheScreen) {
  const struct {
    int length, blanks;
  } cases[] = {{15, 32}, {13, 34}, {14, 33}};
  for (const auto& c : cases) {
    ReportFixture f;
    f.screenOutput();
    SetColour(f.p, kNormal);
    const std::string title(static_cast<size_t>(c.length), 'T');
    PrintTitle(f.p, title, true);
    EXPECT_EQ(f.row(1), std::string(static_cast<size_t>(c.blanks), ' ') + title) << c.length;
    EXPECT_EQ(f.p.screen.rowText(2), std::string(80, ' ')) << c.length;
    EXPECT_EQ(f.p.screen.cursorRow(), 3) << c.length;
    EXPECT_EQ(f.p.screen.cursorCol(), 1) << c.length;
    const ProgramSetup& s = f.p.setup;
    EXPECT_EQ(f.p.screen.at(1, c.blanks).bg, s.backgroundColour) << c.length;
    EXPECT_EQ(f.p.screen.at(1, c.blanks + 1).bg, s.reverseColour) << c.length;
    EXPECT_EQ(f.p.screen.at(1, c.blanks + c.length).fg, s.backgroundColour) << c.length;
    EXPECT_EQ(f.p.screen.foreground(), s.normalColour) << c.length;
  }
}

// While printing the screen shows only message 232, centred on the middle
// row; the paper gets the title, a line end and the blank line, no colours.
TEST(PrintTitle, PrintingShowsTheNoticeAndPrintsTheTitle) {
  ReportFixture f;
  f.printerOutput(true);  // centre 68
  f.p.messages.entries[232] = "Printing";
  PrintTitle(f.p, "[ 13 chars  ]", true);
  EXPECT_EQ(f.row(12), std::string(35, ' ') + "Printing");
  EXPECT_FALSE(f.p.screen.cursorVisible());
  EXPECT_EQ(f.printedLines(), (std::vector<std::string>{std::string(62, ' ') + "[ 13 chars  ]", " ", ""}));
}

TEST(PrintTitle, ScreenOnlyFormLeavesTheChannelAlone) {
  ReportFixture f;
  f.printerOutput(true);
  f.p.screen.moveCursor(5, 1);
  PrintTitle(f.p, "[ 15 characters ]", false);  // 17 characters on the screen's 40
  EXPECT_EQ(f.row(5), std::string(32, ' ') + "[ 15 characters ]");
  EXPECT_EQ(f.p.screen.at(5, 33).bg, f.p.setup.reverseColour);
  EXPECT_EQ(f.p.screen.cursorRow(), 6);  // no blank line follows
  EXPECT_EQ(f.row(12), "");  // no printing notice
  OutputChannel(f.p.report.channel).flush();
  EXPECT_EQ(f.os.printer.bytes, "");
}

// A count of blanks or filler below one writes none: the text or value
// follows, the line rule breaks what does not fit, and the line is ended
// unless the channel has just ended it, so the next line starts at column 0.
TEST(ReportLines, CountsBelowOneWriteNoFillerAndEndTheLineOnce) {
  const std::string L50(50, 'L'), L70(70, 'L'), L10(10, 'L'), V40(40, 'V'), V20(20, 'V'),
      V85(85, 'V'), V30(30, 'V');
  const struct {
    const char* what;
    std::string label, value;
    std::vector<std::string> lines;
  } labels[] = {
      {"label and value fill the line", L50, V30, {L50 + V30}},
      {"a value that does not fit starts a line", L50, V40, {L50, V40}},
      {"the same after a long label", L70, V20, {L70, V20}},
      {"a value longer than a line follows the label", L10, V85,
       {L10 + std::string(70, 'V'), std::string(15, 'V')}},
  };
  for (const auto& c : labels) {
    ReportFixture f;
    f.printerOutput();
    LabelLine(f.p, c.label, c.value, Filler::Leader);
    OutputChannel(f.p.report.channel).text("next");
    std::vector<std::string> expected = c.lines;
    expected.push_back("next");
    EXPECT_EQ(f.printedLines(), expected) << c.what;
  }
  const struct {
    const char* what;
    size_t length;
    std::vector<std::string> lines;
  } titles[] = {
      {"a title as wide as the line", 80, {std::string(80, 'T'), " ", ""}},
      {"a title wider than the line", 90, {std::string(80, 'T'), std::string(10, 'T'), " ", ""}},
      {"a title wider than twice the centre", 82, {std::string(80, 'T'), "TT", " ", ""}},
  };
  for (const auto& c : titles) {
    ReportFixture f;
    f.printerOutput();
    PrintTitle(f.p, std::string(c.length, 'T'), true);
    EXPECT_EQ(f.printedLines(), c.lines) << c.what;
  }
}

TEST(ReportLines, TooLongLabelLineOnTheScreenLeavesTheNextRowClean) {
  ReportFixture f;
  f.screenOutput();
  LabelLine(f.p, std::string(50, 'L'), std::string(40, 'V'), Filler::Leader);
  LabelLine(f.p, "label", "value", Filler::Spaced);
  EXPECT_EQ(f.row(1), std::string(50, 'L'));
  EXPECT_EQ(f.row(2), std::string(40, 'V'));
  EXPECT_EQ(f.row(3), "label" + std::string(70, ' ') + "value");
  EXPECT_EQ(f.p.screen.cursorRow(), 4);
  EXPECT_EQ(f.p.screen.cursorCol(), 1);
}

// The line forms on a printer with a margin: label lines are exactly the
// device line, ended by the channel; the others end explicitly.
TEST(ReportLines, LineFormsCarryTheMargin) {
  ReportFixture f;
  f.printerOutput(true);  // margin 8, width 115
  HeadingLine(f.p, "dd hh:mm");
  LabelLine(f.p, "Label:", "value", Filler::Leader);
  LabelLine(f.p, "Label:", "value", Filler::Spaced);
  BlankLine(f.p);
  TextLine(f.p, "note");
  const std::string margin(8, ' ');
  EXPECT_EQ(f.printedLines(), (std::vector<std::string>{
                                  margin + "M8 M10 dd hh:mm",
                                  margin + "Label:" + std::string(104, '_') + "value",
                                  margin + "Label:" + std::string(104, ' ') + "value",
                                  " ",
                                  margin + "note",
                                  "",
                              }));
}

// Texts from files may hold any byte. On paper a byte below 32 or 127 is a
// blank in its place and every other byte stays; the screen keeps every
// byte, which it shows as its code page 437 glyph.
TEST(ReportText, ControlBytesPrintAsBlanksAndStayOnTheScreen) {
  std::string every, printed;
  for (int b = 0; b < 256; ++b) {
    every += static_cast<char>(b);
    printed += b < 32 || b == 127 ? ' ' : static_cast<char>(b);
  }
  ReportFixture paper;
  paper.printerOutput();
  {
    const OutputChannel::RowWidth wide(OutputChannel(paper.p.report.channel));
    ReportText(OutputChannel(paper.p.report.channel), every);
    OutputChannel(paper.p.report.channel).newLine();
  }
  EXPECT_EQ(paper.printedLines(), (std::vector<std::string>{printed, ""}));

  ReportFixture screen;
  screen.screenOutput();
  ReportText(OutputChannel(screen.p.report.channel), every);
  for (int r = 0; r < 3; ++r)
    EXPECT_EQ(screen.p.screen.rowText(r + 1), every.substr(80 * static_cast<size_t>(r), 80)) << r;
  EXPECT_EQ(screen.p.screen.rowText(4).substr(0, 16), every.substr(240));
}

// Every line form writes its texts so: a title, the heading (a language
// file's message too), a label line's label and value, a text line. A
// blank takes each control byte's place, so the lines keep their layout.
TEST(ReportText, LineFormsWriteTheirTextsSo) {
  const std::string title = "[ Run\x0c" "07 ]";  // FF: a title across two sheets
  const std::string site = "North\x1b*0\xff\xffSite";  // ESC * 0 255 255: graphics taking the rest
  const std::string note = std::string("Note\x12\x7f\0", 7) + "!";
  for (const bool printing : {true, false}) {
    ReportFixture f;
    if (printing) {
      f.printerOutput();  // 80 columns, the margin cut to 0
    } else {
      f.screenOutput();
    }
    f.p.messages.entries[8] = "Time\x1b";
    PrintTitle(f.p, title, true);
    HeadingLine(f.p, "hh\x0fmm");
    LabelLine(f.p, "Site\x07", site, Filler::Leader);
    TextLine(f.p, note);
    const auto as = [&](std::string text) {
      if (printing)
        for (char& c : text)
          if (static_cast<unsigned char>(c) < 32 || c == 127) c = ' ';
      return text;
    };
    const std::vector<std::string> expected = {
        std::string(35, ' ') + as(title), "", as("Time\x1b M10 hh\x0fmm"),
        as("Site\x07") + std::string(80 - 5 - site.size(), '_') + as(site), as(note)};
    std::vector<std::string> lines;
    if (printing) {
      lines = f.printedLines();
      EXPECT_EQ(lines.back(), "");
      lines.pop_back();
      for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
    } else {
      for (int r = 1; r <= 5; ++r) lines.push_back(f.row(r));
    }
    EXPECT_EQ(lines, expected) << (printing ? "paper" : "screen");
  }
}

}  // namespace
}  // namespace qm
